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

// Ends the game as a phone app ends: it leaves the foreground first, so what
// the game keeps when it loses focus (the pet time left) is saved.
void QuitGame(Engine::World& world);

}  // namespace App
