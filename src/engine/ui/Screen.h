#pragma once

#include <glm/glm.hpp>

namespace Engine {

// The size of the screen (or window) in pixels, as the window reports it to
// the current world. Headless runs and tests keep the phone default or set
// their own.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static glm::vec2 size();
    // Sizes below one pixel are raised to one so the UI maths never divides by zero.
    static void SetResolution(int width, int height);

    // Whether anyone sees the frames: true while a window shows them, false
    // headless (unless a test says otherwise). Work done only for the
    // picture, never for what the game does, may be skipped while false.
    static bool IsShown();
    static void SetShown(bool shown);
};

}  // namespace Engine
