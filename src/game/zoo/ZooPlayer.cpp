#include "game/zoo/ZooPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace {
constexpr float kSame = 1e-10f;  // squared distance under which two directions are one

float LengthSquared(glm::vec3 v) { return glm::dot(v, v); }
}  // namespace

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Never overshoot the target.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = (output - target) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

void ZooPlayer::Awake() { _body = GetComponent<Engine::Rigidbody>(); }

void ZooPlayer::UpdateVelocity(glm::vec2 direction) {
    _targetDirection = {direction.x, 0.0f, direction.y};
    _isWalking = true;
    if (LengthSquared(_currentDirection - _targetDirection) >= kSame)
        if (Engine::Animator* animator = _animator.Get()) animator->SetBool("IsRun", true);
}

void ZooPlayer::StopMove() {
    _walkVelocity = glm::vec3(0.0f);
    _isWalking = false;
    if (Engine::Rigidbody* body = _body.Get()) body->SetVelocity(glm::vec3(0.0f));
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool("IsRun", false);
    _targetDirection = _currentDirection;
}

void ZooPlayer::ApplyWalk() {
    // The keeper walks on the zoo's flat plane (its body has no gravity and
    // floats a hair above the ground): a fence's push never lifts it.
    if (Engine::Rigidbody* body = _body.Get()) body->SetVelocity(_walkVelocity);
}

void ZooPlayer::FixedUpdate() {
    if (LengthSquared(_currentDirection) < kSame) {
        // The first direction after the zoo starts is taken at once, without
        // moving in this step.
        _currentDirection = _targetDirection;
        ApplyWalk();
        return;
    }
    if (LengthSquared(_currentDirection - _targetDirection) < kSame) {
        // A stick held still keeps the keeper walking that way (also when it
        // never moved since the first press, as a key held down).
        if (_isWalking) _walkVelocity = _currentDirection * SPEED;
        ApplyWalk();
        return;
    }
    _currentDirection = SmoothDamp(_currentDirection, _targetDirection, _smoothVelocity, SMOOTH_TIME,
                                   Engine::Time::fixedDeltaTime());
    _walkVelocity = _currentDirection * SPEED;
    ApplyWalk();
    if (Engine::Transform* model = _model.Get(); model && LengthSquared(_currentDirection) >= kSame) {
        const float heading = std::atan2(_currentDirection.x, _currentDirection.z);
        model->SetEulerAngles({0.0f, glm::degrees(heading), 0.0f});
    }
}
