#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

// The base of every modal screen: a dimming backdrop and a content panel that
// come in and go out with the shared animations. Entry animations run on real
// time so a pausing popup still animates while the game clock stands still.
// While an animation runs, IsAllowClick is false and clicks are ignored.
class Popup : public Engine::Component {
public:
    // ---- Set by the template
    Engine::Ref<Engine::Image> _mask;         // backdrop; only its colour's alpha is animated
    Engine::Ref<Engine::CanvasGroup> _panel;  // content; alpha and uniform scale are animated
    float _targetAlpha = 0.7f;                // backdrop alpha when fully shown
    float _targetScale = 1.0f;                // panel scale when fully shown
    bool _isPause = false;                    // stops the game clock while enabled

    bool IsAllowClick = true;

    // Backdrop and panel invisible, panel scale 0, the popup filling its parent.
    void Reset();
    // Scale-in from 0 (OutBack, 0.4 s real time), brought to the front.
    virtual void OnShow();
    // Shrink from 1.5 with a fade (OutSine, 0.3 s real time), order kept.
    virtual void OnFadeIn();
    // The close button: restores the clock of a pausing popup, plays the
    // button sound, vibrates, then fades (true) or shrinks (false) out.
    virtual void OnClickHide(bool isFade);
    // Exit animations; `callBack` runs after the popup has been deactivated.
    void OnHide(std::function<void()> callBack = nullptr);
    void OnFadeOut(std::function<void()> callBack = nullptr);
    // The close button that fades out and then runs `callback`.
    void OnClickHideNew(std::function<void()> callback);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Kills the animations this base runs on the backdrop, the panel and the popup.
    void KillAnimations();
};
