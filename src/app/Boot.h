#pragma once

#include "app/AppOptions.h"

namespace Engine {
class World;
}

namespace App {

// Builds the game into `world` as formdash does: registers every scene of the
// game, enters the boot scene and, with `options.autoplay`, adds the
// autopilot. The device, the store and the services must be set up before.
void BootGame(Engine::World& world, const AppOptions& options);

}  // namespace App
