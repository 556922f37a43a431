#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class Animator;
class ParticleSystem;

// Steps the animators and the particle effects of the world once per frame,
// after the routines and before LateUpdate, in the order they were enabled.
// Also hands out the seeds of particle effects that did not author their own,
// so a run repeats exactly for the same seed (the game's seed unless set).
class AnimationSystem final : public IWorldSystem {
public:
    explicit AnimationSystem(World& world);

    void AfterRoutines() override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(ParticleSystem* particles);
    void Remove(ParticleSystem* particles);

    void SetSeed(uint64_t seed) {
        _seed = seed;
        _seedCounter = 0;
    }
    uint64_t NextParticleSeed();

private:
    template <class T>
    static void Compact(std::vector<T*>& list, bool& dirty);

    World& _world;
    std::vector<Animator*> _animators;
    std::vector<ParticleSystem*> _particles;
    bool _animatorsDirty = false;
    bool _particlesDirty = false;
    uint64_t _seed;
    uint64_t _seedCounter = 0;
};

}  // namespace Engine
