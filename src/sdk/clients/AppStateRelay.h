#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace QuillmoorSDK {

// Turns the engine's pause notifications into the ad network's app-state
// notifications (paused: background; resumed: foreground).
class AppStateRelay : public Engine::Component {
public:
    std::function<void(bool paused)> onPause;
    void OnApplicationPause(bool paused) override {
        if (onPause) onPause(paused);
    }
};

}  // namespace QuillmoorSDK
