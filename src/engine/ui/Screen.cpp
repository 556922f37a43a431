/*
 * Keeps the screen's size and shown flag per World: each accessor looks up the current world's
 * ScreenState when called, so changing the current world changes the screen it reports.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

namespace {
// The current world's screen: a fresh world sees the phone default, unshown.
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool shown = false;
};
ScreenState& State() { return World::Current().Local<ScreenState>(); }
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
glm::vec2 Screen::size() {
    const ScreenState& state = State();
    return {static_cast<float>(state.width), static_cast<float>(state.height)};
}

void Screen::SetResolution(int width, int height) {
    ScreenState& state = State();
    // A request for 0 by 720 is stored as 1 by 720; there is no upper limit.
    state.width = std::max(width, 1);
    state.height = std::max(height, 1);
}

bool Screen::IsShown() { return State().shown; }
void Screen::SetShown(bool shown) { State().shown = shown; }

}  // namespace Engine
