#include "engine/window/Window.h"

#include <SDL.h>

#include <cmath>
#include <thread>

#ifdef FORMDASH_WEB
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/internal/GlHeaders.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {

KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_1:
        case SDLK_KP_1:
            return KeyCode::Alpha1;
        case SDLK_2:
        case SDLK_KP_2:
            return KeyCode::Alpha2;
        case SDLK_3:
        case SDLK_KP_3:
            return KeyCode::Alpha3;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_r:
            return KeyCode::R;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_f:
            return KeyCode::F;
        case SDLK_b:
            return KeyCode::B;
        default:
            return KeyCode::None;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
#ifndef FORMDASH_WEB
    // Without a display SDL would fall back to its off-screen driver, whose
    // depth buffer breaks after the first frame: report it and let the caller
    // run headless instead.
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        error = "no display found (DISPLAY is not set)";
        return nullptr;
    }
#endif
    // Touches arrive as fingers (below); SDL's mouse copies of them would
    // press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
#ifdef FORMDASH_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::unique_ptr<Window> window(new Window());
#ifdef FORMDASH_WEB
    // The page sizes the canvas (FitToPage); SDL keeps its hands off it.
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
#endif
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_SetSwapInterval(0);  // the frame limiter caps the rate, not vsync
    SDL_SetWindowMinimumSize(window->_window, 180, 320);
#ifdef FORMDASH_WEB
    window->FitToPage();
#endif
    return window;
}

void Window::Show(World& world) {
    _shownWorld = world.id();
    const glm::ivec4 frame = gameFrame();
    Screen::SetResolution(frame.z, frame.w);
    Screen::SetShown(true);
}

Window::~Window() {
    if (World* world = World::CurrentOrNull(); world && world->id() == _shownWorld) Screen::SetShown(false);
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
#ifdef FORMDASH_WEB
    // SDL would answer the window's size at creation; the page resizes the canvas.
    emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
    SDL_GL_GetDrawableSize(_window, &w, &h);
#endif
    return {w, h};
}

glm::ivec4 Window::PortraitFrame(glm::ivec2 drawable) {
    const int widest = static_cast<int>(std::lround(drawable.y * kWidestAspect));
    if (drawable.x <= widest) return {0, 0, drawable.x, drawable.y};
    return {(drawable.x - widest) / 2, 0, widest, drawable.y};
}

glm::vec2 Window::ToScreen(int x, int y) const {
    // SDL gives window points from the top left; Input wants pixels of the
    // game's frame from its bottom left.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    const glm::vec2 scale = glm::vec2(drawableSize()) / glm::vec2(std::max(ww, 1), std::max(wh, 1));
    return glm::vec2(x * scale.x, (wh - y) * scale.y) - glm::vec2(glm::ivec2(gameFrame()));
}

glm::vec2 Window::FingerToScreen(float x, float y) const {
    // Fingers come as fractions of the window from the top left.
    const glm::vec2 size(drawableSize());
    return glm::vec2(x * size.x, (1.0f - y) * size.y) - glm::vec2(glm::ivec2(gameFrame()));
}

#ifdef FORMDASH_WEB
void Window::FitToPage() {
    double cssWidth = 0.0, cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth < 1.0 || cssHeight < 1.0)
        return;
    // The device's pixel ratio, but at most 2 and at most the pixels of the
    // 1080×1920 reference screen: a phone's 3× screen would cost a GPU more
    // than twice the pixels for little that shows.
    double ratio = std::min(emscripten_get_device_pixel_ratio(), MaxPixelRatio);
    const double pixels = cssWidth * cssHeight * ratio * ratio;
    if (pixels > MaxPagePixels) ratio *= std::sqrt(MaxPagePixels / pixels);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    const glm::ivec2 now = drawableSize();
    if (now.x == width && now.y == height) return;
    emscripten_set_canvas_element_size("#canvas", width, height);
    if (_shownWorld == 0) return;  // Show gives the world its size
    const glm::ivec4 frame = gameFrame();
    Screen::SetResolution(frame.z, frame.w);
}
#endif

bool Window::PollEvents(World& world) {
    if (world.id() != _shownWorld) Show(world);
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            // One finger is the pointer: a second one down at the same time is
            // ignored, so it can neither press nor release anything.
            case SDL_FINGERDOWN:
                // SDL's own copies of mouse clicks as touches would press twice.
                if (_pointerFinger || e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                _pointerFinger = e.tfinger.fingerId;
                Input::InjectPointerMove(FingerToScreen(e.tfinger.x, e.tfinger.y));
                Input::InjectPointerDown(FingerToScreen(e.tfinger.x, e.tfinger.y), 0);
                break;
            case SDL_FINGERMOTION:
                if (_pointerFinger == e.tfinger.fingerId)
                    Input::InjectPointerMove(FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (_pointerFinger != e.tfinger.fingerId) break;
                _pointerFinger.reset();
                Input::InjectPointerUp(FingerToScreen(e.tfinger.x, e.tfinger.y), 0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::InjectPointerMove(ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Left = 0, right = 1, middle = 2, as the engine numbers them.
                const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                         : 2;
                const glm::vec2 p = ToScreen(e.button.x, e.button.y);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    Input::InjectPointerDown(p, button);
                else
                    Input::InjectPointerUp(p, button);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const KeyCode key = MapKey(e.key.keysym.sym);
                if (key == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN) {
                    if (key == KeyCode::F3) _overlay = !_overlay;
                    Input::InjectKeyDown(key);
                } else {
                    Input::InjectKeyUp(key);
                }
                break;
            }
            case SDL_TEXTINPUT:
                Input::InjectText(e.text.text);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                world.SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                world.SendApplicationPause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        world.SendApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        world.SendApplicationFocus(false);
                        break;
#ifdef FORMDASH_WEB
                    // The page was hidden (another tab, the phone's home
                    // screen): the same as minimising on the desktop.
                    case SDL_WINDOWEVENT_HIDDEN:
#endif
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!_minimised) {
                            _minimised = true;
                            world.SendApplicationPause(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        if (_minimised) {
                            _minimised = false;
                            world.SendApplicationPause(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        const glm::ivec4 frame = gameFrame();
                        Screen::SetResolution(frame.z, frame.w);
                        break;
                    }
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return running;
}

void Window::Present() { SDL_GL_SwapWindow(_window); }

void Window::WaitForEvent(double seconds) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

std::string Window::glDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
}

void FrameLimiter::Wait() {
    double now = _clock.Now();
    // With a period of 16 ms and a deadline of 100, arriving at 110 keeps the rhythm and waits
    // until 116; arriving at 120 starts afresh and waits until 136.
    if (_next < 0.0 || now > _next + _period) _next = now;  // first frame, or far behind: no catch-up burst
    // Stepping from the last deadline and not from the time of waking keeps small oversleeps from
    // adding up.
    _next += _period;
    // Sleep most of the way, then spin the last bit for an even pace.
    while ((now = _clock.Now()) < _next) {
        const double left = _next - now;
        // A sleep may overrun, so it aims 1 ms short: with 5 ms left it sleeps 4, and the last 2
        // ms or less are spent yielding.
        if (left > 0.002)
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
        else
            std::this_thread::yield();
    }
}

}  // namespace Engine
