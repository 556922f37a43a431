#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

// "Loading", "Loading.", "Loading..", "Loading..." in turn while the label is
// shown, a quarter of a second of game time each.
class LoadingText : public Engine::Component {
public:
    static constexpr float INTERVAL = 0.25f;  // seconds per text

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Cycle();

    Engine::Ref<Engine::Text> _text;
};
