#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class ParticleSystem;
}  // namespace Engine

// The finish trigger. Every racer entering it is reported to the race
// director; the player's arrival sets the mascot cheering, bursts confetti
// and raises WIN. A racer that runs through without having been stopped is
// stopped as it leaves.
class FinishLine : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    Engine::Ref<Engine::Animator> _mascot;
    Engine::Ref<Engine::ParticleSystem> _confeti;
};
