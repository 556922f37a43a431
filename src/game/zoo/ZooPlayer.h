#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace Engine

// The zoo keeper the player walks with the joystick (or the keys). The
// wanted direction is smoothed towards on every physics step with a
// critically damped spring; the first direction after standing still is
// taken at once, and letting go stops the keeper on the spot, still facing
// the way it walked.
class ZooPlayer : public Engine::Component {
public:
    static constexpr float SPEED = 0.75f;        // world units per second at full stick
    static constexpr float SMOOTH_TIME = 0.15f;  // seconds

    // `direction` is the stick's: x to the right, y forward.
    void UpdateVelocity(glm::vec2 direction);
    void StopMove();

    void Awake() override;
    void FixedUpdate() override;

    glm::vec3 TargetDirection() const { return _targetDirection; }
    glm::vec3 CurrentDirection() const { return _currentDirection; }

    // Authored values.
    Engine::Ref<Engine::Animator> _animator;  // bool "IsRun"
    Engine::Ref<Engine::Transform> _model;    // turned to face the walking direction

    glm::vec3 WalkVelocity() const { return _walkVelocity; }

private:
    void ApplyWalk();

    Engine::Ref<Engine::Rigidbody> _body;
    glm::vec3 _walkVelocity{0.0f};  // the last velocity the walk set
    bool _isWalking = false;        // between a stick direction and the release
    glm::vec3 _targetDirection{0.0f};
    glm::vec3 _currentDirection{0.0f};
    glm::vec3 _smoothVelocity{0.5f, 0.5f, 0.0f};
};

// One step of a critically damped spring from `current` towards `target`
// (the usual smooth-damp), with no speed limit; `velocity` is its state.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);
