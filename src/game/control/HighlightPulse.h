#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class Image;
}  // namespace Engine

// Draws the one-shot "Play" state of the animator on its object as a ring
// that swells out of a button and fades: the highlight that tells the player
// an ad has unlocked the button. Hidden in every other state.
class HighlightPulse : public Engine::Component {
public:
    static constexpr const char* STATE = "Play";
    static constexpr const char* TRIGGER = "Play";
    static constexpr float LENGTH = 0.8f;   // seconds of one pulse
    static constexpr float GROWTH = 0.45f;  // extra scale at the pulse's end

    // Adds the animator (with its shared controller), the ring picture and
    // this component to `go`, a rectangle over the button.
    static HighlightPulse* Build(Engine::GameObject* go);

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Image> _ring;

    void LateUpdate() override;
};
