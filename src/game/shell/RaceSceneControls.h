#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class PlayerController;
class PlayerInput;

// The HUD the racers' name tags keep clear of: rows at the bottom they stay
// above, bars at the top they stay below, buttons at the sides.
struct HudBands {
    std::vector<Engine::Ref<Engine::RectTransform>> floors;
    std::vector<Engine::Ref<Engine::RectTransform>> ceilings;
    std::vector<Engine::Ref<Engine::RectTransform>> sides;
};

// The race's controls canvas ("ControlsCanvas"): the level label and progress
// bar, the in-race controls, the start group, the menu buttons and the
// tutorials, all hidden until a level has loaded. `controls` drives `player`.
void BuildRaceControls(PlayerInput* controls, PlayerController* player, HudBands& bands);
