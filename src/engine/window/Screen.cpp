/*
 * Holds the drawing surface's size in one shared variable, with each side raised to at least one
 * pixel.
 */
#include "engine/window/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
glm::ivec2 g_size{Screen::kDefaultWidth, Screen::kDefaultHeight};
}

int Screen::width() { return g_size.x; }
int Screen::height() { return g_size.y; }
void Screen::SetSize(int width, int height) { g_size = {std::max(1, width), std::max(1, height)}; }

}  // namespace Engine
