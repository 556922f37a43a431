#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace Engine {

class IClock;
class World;

struct WindowOptions {
    std::string title = "Form Dash";
    int width = 540;  // pixels; portrait by default
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // for off-screen test programs
};

// The desktop window with its OpenGL 3.3 core context. It feeds the pointer,
// keys and typed text to Input, reports focus changes to the world, and
// treats minimising as the app going to the background (and restoring as its
// return), so switching to another window is only a loss of focus.
class Window {
public:
    // Opens the window; nullptr, with `error` saying why in one line, when
    // there is no display or no usable OpenGL.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // From now on the window shows `world`: its Screen takes the window's
    // frame and reads as shown. PollEvents does it for a world it has not
    // shown yet; call it before building a game whose layout reads Screen.
    void Show(World& world);
    // Handles the pending events; false once the player asked to quit.
    bool PollEvents(World& world);
    // While minimised the game is in the background: sleep, don't draw.
    bool IsMinimised() const { return _minimised; }
    bool IsOverlayVisible() const { return _overlay; }  // toggled by F3
    glm::ivec2 drawableSize() const;
    // The part of the window the game draws in, (x, y, width, height) in
    // drawable pixels from the lower left: all of it, unless it is wider
    // than the squarest phone (3:4 portrait); then a centred portrait frame
    // of that shape, with black bars beside it.
    glm::ivec4 gameFrame() const { return PortraitFrame(drawableSize()); }
    static glm::ivec4 PortraitFrame(glm::ivec2 drawable);
    static constexpr float kWidestAspect = 3.0f / 4.0f;  // width / height
    void Present();
    // Blocks for at most `seconds` waiting for an event (while minimised).
    void WaitForEvent(double seconds);
    std::string glDescription() const;  // version and renderer, for the log
#ifdef FORMDASH_WEB
    // Sizes the canvas to the page: its CSS size times the device's pixel
    // ratio, capped (MaxPixelRatio, MaxPagePixels). Cheap when nothing changed.
    void FitToPage();
    static constexpr double MaxPixelRatio = 2.0;
    static constexpr double MaxPagePixels = 1080.0 * 1920.0;
#endif

private:
    Window() = default;
    glm::vec2 ToScreen(int x, int y) const;
    glm::vec2 FingerToScreen(float x, float y) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _minimised = false;
    bool _overlay = false;
    std::optional<int64_t> _pointerFinger;  // the finger that moves the pointer
    int64_t _shownWorld = 0;                // the id of the world shown, 0 for none
};

// Keeps the frame rate at or below a target by sleeping out the rest of each
// frame (vsync stays off, so this is what caps it).
class FrameLimiter {
public:
    FrameLimiter(const IClock& clock, int framesPerSecond) : _clock(clock) { SetRate(framesPerSecond); }
    void SetRate(int framesPerSecond) { _period = 1.0 / (framesPerSecond > 0 ? framesPerSecond : 60); }
    // Waits until the next frame is due, measured from the last call.
    void Wait();

private:
    const IClock& _clock;
    double _period = 1.0 / 60.0;
    double _next = -1.0;
};

}  // namespace Engine
