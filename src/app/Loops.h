#pragma once

#include <functional>
#include <memory>

#include "app/AppOptions.h"

namespace Engine {
class Window;
class World;
}  // namespace Engine

namespace App {

// Builds the game into a fresh world (registers scenes, loads the first one).
using BootFunction = std::function<void(Engine::World& world, const AppOptions& options)>;

// The window's loop on the real clock, capped at the platform's target frame
// rate; returns the exit code.
int RunWindowed(std::unique_ptr<Engine::Window> window, const AppOptions& options, const BootFunction& boot);
// The loop of headless runs: the stepped clock at 60 frames per game second.
int RunHeadless(const AppOptions& options, const BootFunction& boot);
// A headless session of `options.levels` levels played by the autopilot,
// with a result line per level and a summary.
int RunHeadlessSession(const AppOptions& options, const BootFunction& boot);

}  // namespace App
