#pragma once

#include "engine/core/Component.h"

// Fits the canvas to the screen's shape: tall phones match the reference
// width, squarer screens (height / width up to 1.7) match its height.
class UIScaler : public Engine::Component {
public:
    static constexpr float TALL_RATIO = 1.7f;

    // The canvas scaler's width-or-height blend for a screen of w x h pixels.
    static float MatchFor(int width, int height);

    void Awake() override;
    bool WantsFrameUpdates() const override { return false; }
};
