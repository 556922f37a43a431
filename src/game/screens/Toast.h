#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

// One floating message: it pops up, rises, fades out and destroys itself.
// Everything runs on real time, so messages move while the game is paused.
class Toast : public Engine::Component {
public:
    // ---- Set by the template
    float _duration = 3.0f;  // seconds on screen
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    // Shows `mess`, rising `height` canvas units over `time` seconds.
    void ShowToast(const std::string& mess, float height, float time);

    void OnDisable() override;

private:
    Engine::Sequence _sequence;
};
