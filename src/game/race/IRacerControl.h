#pragma once

#include <vector>

#include "game/race/ModelDataSO.h"

// What decides a racer's forms, beside the racer on its object: the bots'
// input and, on the player's racer, the assistant that points at the right
// form button. The racer tells its control about its forms and its moves and
// knows nothing else of it; the player's own presses come through the
// controls' buttons, which call the racer.
class IRacerControl {
public:
    virtual ~IRacerControl() = default;

    // Takes the forms' statistics (slot order) and drops every decision.
    virtual void InitBehavior(const std::vector<ModelDataPtr>& listModelStats) = 0;
    // Drops pending decisions.
    virtual void ResetBehavior() = 0;
    // The racer was moved over a wall top: what it was waiting at is behind it.
    virtual void OnTeleport() {}
};
