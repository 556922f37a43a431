#include "engine/input/Input.h"

#include <map>
#include <set>

#include "engine/core/World.h"

namespace Engine {

namespace {
struct PointerEvent {
    enum Kind { Move, Down, Up } kind;
    glm::vec2 position;
    int button;
};

struct State {
    // Pending, injected since the last frame began.
    std::vector<PointerEvent> pendingPointer;
    std::vector<std::pair<KeyCode, bool>> pendingKeys;
    std::string pendingText;
    // This frame.
    glm::vec2 mouse{0.0f};
    // The held sets carry over from frame to frame, while the down and up sets are emptied at each
    // BeginFrame.
    std::set<int> buttonsHeld, buttonsDown, buttonsUp;
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    std::string text;
};

// The current world's: a fresh world holds no key, button or pending event.
State& S() { return World::Current().Local<State>(); }
}  // namespace

glm::vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int button) { return S().buttonsHeld.count(button) > 0; }
bool Input::GetMouseButtonDown(int button) { return S().buttonsDown.count(button) > 0; }
bool Input::GetMouseButtonUp(int button) { return S().buttonsUp.count(button) > 0; }

// The pointer doubles as the first touch, as on a phone.
int Input::touchCount() {
    const State& s = S();
    // The up set counts too, so a touch is still reported in the frame of its release, when
    // GetTouch gives Ended.
    return (s.buttonsHeld.count(0) || s.buttonsDown.count(0) || s.buttonsUp.count(0)) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const State& s = S();
    Touch t;
    if (index != 0) return t;
    t.position = s.mouse;
    // Down is tested first: a tap that starts and ends within one frame reads as Began, not Ended.
    if (s.buttonsDown.count(0))
        t.phase = TouchPhase::Began;
    else if (s.buttonsUp.count(0))
        t.phase = TouchPhase::Ended;
    else
        t.phase = TouchPhase::Moved;
    return t;
}

bool Input::GetKey(KeyCode key) { return S().keysHeld.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return S().keysDown.count(key) > 0; }
bool Input::anyKeyDown() { return !S().keysDown.empty(); }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp.count(key) > 0; }
const std::string& Input::inputString() { return S().text; }

void Input::InjectPointerMove(glm::vec2 position) {
    S().pendingPointer.push_back({PointerEvent::Move, position, 0});
}
void Input::InjectPointerDown(glm::vec2 position, int button) {
    S().pendingPointer.push_back({PointerEvent::Down, position, button});
}
void Input::InjectPointerUp(glm::vec2 position, int button) {
    S().pendingPointer.push_back({PointerEvent::Up, position, button});
}
void Input::InjectKeyDown(KeyCode key) { S().pendingKeys.push_back({key, true}); }
void Input::InjectKeyUp(KeyCode key) { S().pendingKeys.push_back({key, false}); }
void Input::InjectText(const std::string& text) { S().pendingText += text; }

// A press and a release injected between two frames both count: the button
// reads as down and up in the same frame, so quick taps are never lost.
void Input::BeginFrame() {
    State& s = S();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    for (const auto& e : s.pendingPointer) {
        // Each event overwrites the position, so the frame ends with the last one injected. Order
        // decides the held state as well: down then up leaves the button free, up then down leaves
        // it held.
        s.mouse = e.position;
        if (e.kind == PointerEvent::Down) {
            s.buttonsDown.insert(e.button);
            s.buttonsHeld.insert(e.button);
        } else if (e.kind == PointerEvent::Up) {
            s.buttonsUp.insert(e.button);
            s.buttonsHeld.erase(e.button);
        }
    }
    for (const auto& [key, down] : s.pendingKeys) {
        if (down) {
            s.keysDown.insert(key);
            s.keysHeld.insert(key);
        } else {
            s.keysUp.insert(key);
            s.keysHeld.erase(key);
        }
    }
    s.text = std::move(s.pendingText);
    // A moved-from string has unspecified content, so it is cleared explicitly before new text is
    // appended.
    s.pendingText.clear();
    s.pendingPointer.clear();
    s.pendingKeys.clear();
}

}  // namespace Engine
