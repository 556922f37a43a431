#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// The banana the keeper throws at a feed: it jumps to the animal, shrinks
// on the way and is gone when it arrives.
class Banana : public Engine::Component {
public:
    static constexpr float JUMP_HEIGHT = 0.1f;   // world units
    static constexpr float JUMP_TIME = 0.5f;     // seconds
    static constexpr float SHRINK_DELAY = 0.3f;  // seconds after the throw
    static constexpr float SHRINK_TIME = 0.2f;   // seconds

    void MovePosition(glm::vec3 end);
    void OnDestroy() override;
};

// The small sign that rises over an enclosure at a feed ("+1" banana) and
// fades. It lives on a world-space canvas that faces the main camera.
class ToastBanana : public Engine::Component {
public:
    static constexpr float RISE_TO = 0.25f;  // local height at the end of its rise
    void Start() override;
    void OnDisable() override;
};

// The gift box on the zoo's path: walking into it opens the gift reward
// popup once, and the box goes.
class GiftBox : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider* other) override;
};
