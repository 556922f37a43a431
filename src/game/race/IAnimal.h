#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "game/foundation/Configs.h"
#include "game/race/ModelDataSO.h"

namespace Engine {
class Transform;
}
class PlayerController;

// What a racer knows of its animal forms. Every form model carries one
// component implementing this (ModelBase or a variant); the racer finds it
// with GetComponent<IAnimal>() and talks to the form through it alone.
class IAnimal {
public:
    virtual ~IAnimal() = default;

    // True for forms that steer themselves in the air and ignore surfaces.
    virtual bool IsIgnoreCollisionBehavior() const = 0;
    // The form model's own object (position, rotation, scale).
    virtual Engine::Transform* ObjTransform() const = 0;
    // Never null: a model without authored statistics reads the defaults.
    virtual ModelDataPtr ModelStats() const = 0;
    // Speed factor from the animal's zoo level; 1 and up for the player, 0 on bots.
    virtual float SpeedUpgraded() const = 0;
    // True from InitModel until the form is first shown.
    virtual bool IsEnableTransitionSFX() const = 0;

    virtual void InitModel(PlayerController* controller) = 0;
    // Direction, with magnitude, the racer takes in the air and on ground
    // the form cannot use.
    virtual glm::vec3 GetFallVelocityVector() = 0;
    virtual void GetSpeedModifyer() = 0;
    virtual void CheckMaterial() = 0;
    // Senses the ground ahead and reports to the racer.
    virtual void ScanEnviroment() = 0;
    // Chooses the animation for the racer's current surface.
    virtual void CheckCustomAnimation() = 0;
    virtual void UpdateModelRotation(glm::vec3 target) = 0;
    // Grows in (or shrinks out and hides), then calls back.
    virtual void EnableModel(bool isEnable, std::function<void()> callBack = nullptr) = 0;
    // Racing or not: running, or idle / celebrating.
    virtual void SetModelState(bool isEnable) = 0;
    virtual void SetAnimState(Configs::ANIM_STATE state) = 0;
};
