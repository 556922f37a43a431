#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Keys for a desktop player in the zoo: WASD or the arrow keys walk the
// keeper, F feeds, B goes back to the race, Esc closes the popup on top or,
// with none open, goes back. Walking waits while a popup is up or the
// close-up hides the joystick.
class ZooKeyboardControls : public Engine::Component {
public:
    void Update() override;

private:
    glm::vec2 _walking{0.0f};  // the direction the keys last gave
};
