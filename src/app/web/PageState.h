#pragma once

#include <string>

#include "engine/window/FrameStats.h"

namespace App {

// What the page shows, as one JSON object for scripts that drive the game
// like a player (the browser test) and for a look from the console
// (`Module.formdashState()`): the frame rate and the frame's costs, the
// saved level and coins, the race and the player's place in it, the consent or
// ad card on top, the tappable buttons with their rectangles in canvas pixels
// from the top left, the form the tutorial hand points at (-1 when it is
// hidden), the player's form and the one that suits the ground ahead, the
// scene's build index, in the zoo the keeper and the stick, and the analytics
// events the page keeps.
std::string DescribePage(const Engine::FrameStats& frameStats, long long frames);

}  // namespace App
