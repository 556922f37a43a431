#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class Transform;
}  // namespace Engine

// Moves the parts of a primitive form model by its animator's state: legs
// swing while running, wings flap while flying, tails sway while swimming,
// the whole body bobs while celebrating and breathes while idle. The style
// sets the pace. Drawing only: nothing in the race reads these poses, so they
// follow the animator's culling (Animator::ShouldPose).
class FormAnimation : public Engine::Component {
public:
    struct Part {
        Engine::Ref<Engine::Transform> transform;
        std::string motion;  // legA, legB, wing, tail, head
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void LateUpdate() override;

    // Cycles per second of the running gait for a style ("gallop", "hop", ...).
    static float Pace(const std::string& style);

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Transform> _body;  // the parent of the parts, bobbed as a whole
    std::string _style;
    std::vector<Part> _parts;

private:
    float _phase = 0.0f;  // cycles
};
