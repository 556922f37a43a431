#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

// The press animation of the game's buttons: a quick squash or swell and
// back, on real time, refused while the last one is still within its guard.
class AnimateButton : public Engine::Component {
public:
    float _spamDuration = 0.3f;  // seconds a second press animation is refused

    void ScaleIn();
    void ScaleOut();
    void OnPress(bool isPress);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Pulse(float peak);
    Engine::Routine Guard();
    void Rest();

    bool _enable = true;
    float _scale = 1.0f;
};
