#pragma once

#include <glm/glm.hpp>

namespace Engine {

// The size of the surface the game draws on, in pixels, as the engine's
// static Screen. The window sets it each frame; headless runs and tests keep
// the portrait default or set their own.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    static glm::vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    static void SetSize(int width, int height);
};

}  // namespace Engine
