#pragma once

#include <functional>
#include <initializer_list>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/race/IAnimal.h"

namespace Engine {
class Animator;
class ParticleSystem;
class MeshRenderer;
}  // namespace Engine

// The running form: the base of every animal model. It owns the model's
// animation parameters, its turn towards the direction of motion, its grow-in
// and shrink-out, and a short look at the ground just ahead when it is shown.
// Variants (eagle, fish, gliders, ...) override the sensing and the
// animation choice.
class ModelBase : public Engine::Component, public IAnimal {
public:
    // Seconds a turn of the model takes.
    static constexpr float ROTATION_DURATION = 0.3f;
    // Length of the "something right in front" ray of the base look-ahead.
    static constexpr float FORWARD_CHECK_RANGE = 0.66f;
    // Where the look-ahead ray starts, relative to the model's position.
    static constexpr glm::vec3 LOOK_AHEAD_OFFSET{0.0f, 0.35f, 0.65f};
    // The ground ahead counts when the downward ray hits closer than this.
    static constexpr float LOOK_AHEAD_RANGE = 0.45f;

    // Authored on the model template.
    Engine::Ref<Engine::Animator> _animator;
    bool _isIgnoreCollisionBehavior = false;
    ModelDataPtr _modelStats;
    Engine::Ref<Engine::ParticleSystem> _transformEffect;
    Engine::Ref<Engine::MeshRenderer> _mesh;

    // IAnimal: properties
    bool IsIgnoreCollisionBehavior() const final { return _isIgnoreCollisionBehavior; }
    Engine::Transform* ObjTransform() const final;
    ModelDataPtr ModelStats() const final;
    float SpeedUpgraded() const final { return _speedUpgraded; }
    bool IsEnableTransitionSFX() const final { return _isEnableTransitionSFX; }
    void GetSpeedModifyer() final {}

    // IAnimal: overridable operations
    void InitModel(PlayerController* controller) override;
    glm::vec3 GetFallVelocityVector() override;
    void ScanEnviroment() override;
    void CheckMaterial() override;
    void UpdateModelRotation(glm::vec3 target) override;
    void SetModelState(bool isEnable) override;
    void SetAnimState(Configs::ANIM_STATE state) override;
    void EnableModel(bool isEnable, std::function<void()> callBack = nullptr) override;
    void CheckCustomAnimation() override {}

    // Read by tests and the renderer.
    Configs::ANIM_STATE CurrentState() const { return _currentState; }
    bool IsEnable() const { return _isEnable; }
    PlayerController* Controller() const;

protected:
    // Casts the base forward check from the model's position; true when
    // something stands right in front.
    bool CheckForward() const;
    // Sets one animation parameter (by state) on the animator, if any.
    void SetAnimBool(Configs::ANIM_STATE state, bool value);
    // The variants' SetAnimState: clears the current state's parameter and
    // those of the states the variant uses, then sets `state`.
    void SetAnimStateClearing(Configs::ANIM_STATE state, std::initializer_list<Configs::ANIM_STATE> used);
    // True while the form is active in a race its racer has not finished:
    // only then do surface animations change.
    bool IsRacingAndUnfinished() const;

    Engine::Ref<PlayerController> _controller;
    Configs::ANIM_STATE _currentState = Configs::ANIM_STATE::IDLE;
    bool _isEnable = false;
    glm::vec3 _targetSize{1.0f};
    float _speedUpgraded = 0.0f;
    bool _isEnableTransitionSFX = false;

private:
    Engine::Routine ChangeRotation(glm::vec3 target);
    void SetForward(const glm::vec3& direction);

    Engine::Coroutine _rotationRoutine;
};
