#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace Engine {
class Rigidbody;
class BoxCollider;
class ParticleSystem;
}  // namespace Engine

// The breakable body of an obstacle. Intact, its box blocks racers and its
// pieces rest kinematic with their shapes off; broken by a form that breaks
// obstacles, the box stops blocking at once, the pieces fly apart and shrink,
// and the whole obstacle is removed two seconds later.
class ObstacleDebris : public Engine::Component {
public:
    static constexpr float EXPLOSION_FORCE = 300.0f;
    static constexpr float EXPLOSION_RADIUS = 0.4f;  // world units
    static constexpr float EXPLOSION_OFFSET_Z = -0.065f;
    static constexpr float SHRINK_DELAY = 1.0f;     // seconds before the pieces shrink
    static constexpr float SHRINK_DURATION = 1.0f;  // seconds
    static constexpr float REMOVE_DELAY = 2.0f;     // seconds of game time after the break

    void TriggerObstacle();
    bool IsBroken() const { return _isBroken; }

    void Awake() override;
    void OnDestroy() override;

    // Authored values.
    std::vector<Engine::Ref<Engine::Rigidbody>> _debris;
    Engine::Ref<Engine::ParticleSystem> _smoke;

private:
    Engine::Routine RemoveObstacle();
    void KillDebrisTweens();

    Engine::Ref<Engine::BoxCollider> _collider;
    bool _isBroken = false;
};
