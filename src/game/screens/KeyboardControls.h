#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine
class Popup;

// Keys for a desktop player: 1, 2 and 3 press the form buttons, Space starts
// the race or continues from the results, R restarts, Esc closes the popup
// on top. Each key acts only where the button it stands for could be pressed.
class KeyboardControls : public Engine::Component {
public:
    void Update() override;

    // Presses `button` as a click would, when it is shown and may be pressed.
    static bool Press(Engine::Button* button);
    // The popup drawn on top of the scene's screen host, if any.
    static Popup* TopPopup();
    // Presses the close (or the dismissing) button of the top popup.
    static bool CloseTopPopup();
};
