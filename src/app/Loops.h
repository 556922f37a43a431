#pragma once

#include <cstdio>
#include <functional>
#include <memory>

#include "app/AppOptions.h"

namespace Engine {
class SteppedClock;
class Window;
class World;
}  // namespace Engine

namespace App {

// Builds the game into a fresh world, the current one: binds its services
// (seed, store, device, service clients), registers scenes, loads the first.
using BootFunction = std::function<void(Engine::World& world, const AppOptions& options)>;

// The window's loop on the real clock, capped at the platform's target frame
// rate; returns the exit code.
int RunWindowed(std::unique_ptr<Engine::Window> window, const AppOptions& options, const BootFunction& boot);
// The loop of headless runs: the stepped clock at 60 frames per game second.
int RunHeadless(const AppOptions& options, const BootFunction& boot);
// How a headless session ends (its exit code).
enum SessionExit : int {
    SESSION_PLAYED = 0,         // every level was played
    SESSION_STALLED = 2,        // the levels did not get played in the time they may take
    SESSION_BROKEN_LEVEL = 3,   // a level's map does not load
    SESSION_NEEDS_NETWORK = 4,  // the game asks for a connection and the device stays offline
};

// A headless session of `options.levels` levels played by the autopilot,
// with a result line per level and a summary on stdout.
int RunHeadlessSession(const AppOptions& options, const BootFunction& boot);
// The session in a world that is already booted, stepping `clock` by frames
// of 1/60 s; the report goes to `out`. Returns a SessionExit.
int PlaySession(Engine::World& world, Engine::SteppedClock& clock, const AppOptions& options, std::FILE* out);

}  // namespace App
