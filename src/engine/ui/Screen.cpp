#include "engine/ui/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
bool g_shown = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetResolution(int width, int height) {
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}

bool Screen::IsShown() { return g_shown; }
void Screen::SetShown(bool shown) { g_shown = shown; }

}  // namespace Engine
