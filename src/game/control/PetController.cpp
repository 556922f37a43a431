/*
 * Moves the pet on a sine of accumulated game time, changing the local height and yaw.
 */
#include "game/control/PetController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void PetController::Update() {
    _time += Engine::Time::deltaTime();
    const float phase = _time * 6.2831853f / bobPeriod;
    Engine::Transform* t = transform();
    glm::vec3 p = t->localPosition();
    p.y = std::sin(phase) * bobHeight;
    t->SetLocalPosition(p);
    // Half the bob's rate: by default 10 degrees either way over 3.2 seconds.
    t->SetLocalEulerAngles({0.0f, std::sin(phase * 0.5f) * turnSpeed * 0.25f, 0.0f});
}
