#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Fits the canvas to the screen's shape: tall phones match the reference
// width, squarer screens (height / width up to 1.7) match its height. A
// phone's screen keeps its shape; a desktop window may change it, so the
// choice is made again when the screen's size changes.
class UIScaler : public Engine::Component {
public:
    static constexpr float TALL_RATIO = 1.7f;

    // The canvas scaler's width-or-height blend for a screen of w x h pixels.
    static float MatchFor(int width, int height);

    void Awake() override;
    void Update() override;

private:
    void Apply();
    glm::ivec2 _appliedFor{0, 0};  // the screen size the blend was chosen for
};
