#pragma once

#include "engine/core/Component.h"

// The pet that rides beside the player: it floats in its slot, bobbing and
// turning gently, so it reads as alive next to the racer.
class PetController : public Engine::Component {
public:
    float bobHeight = 0.12f;  // world units
    float bobPeriod = 1.6f;   // seconds
    float turnSpeed = 40.0f;  // degrees per second of sway

    void Update() override;

private:
    float _time = 0.0f;
};
