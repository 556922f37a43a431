// The window's events as the game sees them. Runs under Xvfb through
// GlSceneUnderXvfb.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/window/Window.h"
#include "support/TestWorld.h"
#include "support/XvfbRun.h"

using namespace Engine;

namespace {

// Pushes synthetic SDL events into the queue, lets the window poll them, and checks what a
// component or Input reports afterwards. Each test first polls away whatever opening the window
// produced, so that only its own events count. Focus and minimise events are followed through a
// component that logs its callbacks in order. Pointer, key and finger events need a world frame
// after the poll, because Input is read only once that frame has latched them.
class AppStateLog : public Component {
public:
    std::vector<std::string> events;
    void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
};

// The zeroed event leaves windowID at 0, so these tests rely on PollEvents not filtering by
// window. SDL copies the event into its queue, so the local may go out of scope.
void PushWindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    SDL_PushEvent(&e);
}

}  // namespace

TEST(GlWindow, AltTabIsFocusOnlyAndMinimisingIsTheBackground) {
    if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; GlSceneUnderXvfb runs this suite";
    TestWorld tw;
    std::string error;
    auto window = Window::Open({}, error);
    ASSERT_TRUE(window) << error;
    window->Show(tw.world);
    auto* log = GameObject::Create("Listener")->AddComponent<AppStateLog>();
    window->PollEvents(tw.world);  // whatever the window manager sent on opening
    log->events.clear();

    // Both events wait in the queue for one poll: they must arrive separately and in order, not
    // cancel out, and losing focus alone must log no "pause".
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(window->PollEvents(tw.world));
    EXPECT_EQ(log->events, (std::vector<std::string>{"blur", "focus"}));

    log->events.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->PollEvents(tw.world);
    EXPECT_TRUE(window->IsMinimised());
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // repeated: still one pause
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->PollEvents(tw.world);
    EXPECT_FALSE(window->IsMinimised());
    // The log is not cleared between the two polls, so this list spans both: "blur" and "pause"
    // from the first, "resume" and "focus" from the second.
    EXPECT_EQ(log->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A quit event turns the poll's result to false; the ASSERT_TRUE on the earlier poll is the
    // other half of that contract.
    EXPECT_FALSE(window->PollEvents(tw.world));
}

TEST(GlWindow, PointerComesFromTheBottomLeftAndF3TogglesTheOverlay) {
    if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; GlSceneUnderXvfb runs this suite";
    TestWorld tw;
    std::string error;
    auto window = Window::Open({}, error);
    ASSERT_TRUE(window) << error;
    window->Show(tw.world);
    // The X server delivers its opening events asynchronously. Without the wait they could arrive
    // after the poll below and move the pointer during the test.
    SDL_Delay(100);
    window->PollEvents(tw.world);  // the display's own pointer motion on opening
    tw.Frame();                    // latched before the test's own events
    SDL_Event e{};
    // No motion event is sent, so the pointer's position has to come from the button event itself.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    SDL_PushEvent(&key);
    window->PollEvents(tw.world);
    tw.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 10.0f, 0.5f);
    // SDL counts y from the top and Input from the bottom: in a drawable 960 pixels high, 20
    // becomes 940.
    EXPECT_NEAR(Input::mousePosition().y, window->drawableSize().y - 20.0f, 0.5f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F3));
    // One F3 press has two effects: Input reports the key and the window shows its overlay.
    EXPECT_TRUE(window->IsOverlayVisible());
}

// A phone's screen: the first finger down is the pointer; a second finger at
// the same time neither presses nor releases, nor moves the pointer.
TEST(GlWindow, OneFingerIsThePointerAndASecondOneIsIgnored) {
    if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; GlSceneUnderXvfb runs this suite";
    TestWorld tw;
    std::string error;
    auto window = Window::Open({}, error);
    ASSERT_TRUE(window) << error;
    window->Show(tw.world);
    SDL_Delay(100);
    window->PollEvents(tw.world);
    tw.Frame();
    const glm::vec2 size(window->drawableSize());
    // SDL gives finger positions as fractions of the window from its top left, not as pixels.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    auto frame = [&] {
        window->PollEvents(tw.world);
        tw.Frame();
    };

    // In a 540 x 960 drawable this is pixel (135, 240) counted from the bottom left.
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 0.25f * size.x, 0.5f);
    EXPECT_NEAR(Input::mousePosition().y, 0.25f * size.y, 0.5f);  // from the bottom

    // Finger 8 goes down, moves and lifts within one poll while finger 7 is still held, so the
    // button must stay pressed with no release reported.
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f);
    finger(SDL_FINGERUP, 8, 0.8f, 0.1f);
    frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_NEAR(Input::mousePosition().x, 0.25f * size.x, 0.5f);

    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);  // the joystick's finger drags
    frame();
    EXPECT_NEAR(Input::mousePosition().x, 0.5f * size.x, 0.5f);
    EXPECT_NEAR(Input::mousePosition().y, 0.5f * size.y, 0.5f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // Once the first finger is up, the next one down is the pointer.
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    // Finger 8 was ignored before, but that is not remembered: what counts is that no other finger
    // holds the pointer now.
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 0.1f * size.x, 0.5f);
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    frame();
}
