#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Screen.h"

// A headless world on the stepped clock, advanced by exact frames.
class TestWorld {
public:
    TestWorld() : clock(std::make_shared<Engine::SteppedClock>()), world(clock) {}

    // Advances the clock by `dt` and runs one frame.
    void Frame(double dt = 1.0 / 60.0) {
        clock->Advance(dt);
        world.Tick();
    }
    // Runs frames of `dt` until `seconds` of real time have passed.
    void Run(double seconds, double dt = 1.0 / 60.0) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }

    std::shared_ptr<Engine::SteppedClock> clock;
    Engine::World world;
};

// The current world's frames shown, as in a window, for as long as it lives
// (make it after the world): work done only for the picture (poses, the
// camera's placement, particles in flight) runs.
struct ShownFrames {
    ShownFrames() { Engine::Screen::SetShown(true); }
    ~ShownFrames() { Engine::Screen::SetShown(false); }
    ShownFrames(const ShownFrames&) = delete;
    ShownFrames& operator=(const ShownFrames&) = delete;
};
