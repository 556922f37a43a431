#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Engine {

enum class KeyCode {
    None,
    Alpha1,
    Alpha2,
    Alpha3,
    Space,
    R,
    Escape,
    F3,
    Return,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    F,
    B
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Pointer, touch and key state of the current frame, as the engine's static
// Input, kept by the current world. Positions are screen pixels with the
// origin at the bottom left. The window feeds it from SDL; tests inject
// events. Injected events take effect at the start of the next frame.
class Input {
public:
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool anyKeyDown();  // whether any key went down this frame (the pointer's buttons aside)
    static bool GetKeyUp(KeyCode key);
    static const std::string& inputString();  // text typed this frame

    // Feeding, from the window or a test.
    static void InjectPointerMove(glm::vec2 position);
    static void InjectPointerDown(glm::vec2 position, int button = 0);
    static void InjectPointerUp(glm::vec2 position, int button = 0);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectText(const std::string& text);
    // Latches the injected events into this frame's state (the world calls it).
    static void BeginFrame();
};

}  // namespace Engine
