/*
 * Steps two lists of raw pointers, animators first and then particle systems, giving each entry
 * scaled or unscaled time as it asks. Remove only nulls a slot and Add only appends, so both can
 * be called from inside a step without shifting the entries being walked. A dirty flag per list
 * tells the end of its pass that there are nulls to squeeze out.
 */
#include "engine/anim/internal/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"

namespace Engine {

// The seed, not a draw: effects must not move the game's own random sequence.
AnimationSystem::AnimationSystem(World& world) : _world(world), _seed(Random::seed()) {}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list, bool& dirty) {
    if (!dirty) return;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    dirty = false;
}

void AnimationSystem::AfterRoutines() {
    const TimeState& time = _world.time();
    // Entries removed while stepping (a handler that disables an object) are
    // nulled and compacted afterwards; entries added run from the next frame.
    const size_t animatorCount = _animators.size();
    // Indexed rather than iterated, because an Add during a step may reallocate the vector.
    for (size_t i = 0; i < animatorCount; ++i)
        if (Animator* a = _animators[i])
            a->Step(a->updateMode == Animator::UpdateMode::UnscaledTime ? time.unscaledDeltaTime
                                                                        : time.deltaTime);
    Compact(_animators, _animatorsDirty);

    // Counted after the animators have stepped, so a particle system enabled by one of them is
    // simulated in this same frame.
    const size_t particleCount = _particles.size();
    for (size_t i = 0; i < particleCount; ++i)
        if (ParticleSystem* p = _particles[i])
            p->Simulate(p->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    Compact(_particles, _particlesDirty);
}

void AnimationSystem::Add(Animator* animator) {
    if (std::find(_animators.begin(), _animators.end(), animator) == _animators.end())
        _animators.push_back(animator);
}

// An object removed and added again gets a new slot at the end, since the nulled one no longer
// matches.
void AnimationSystem::Remove(Animator* animator) {
    auto it = std::find(_animators.begin(), _animators.end(), animator);
    if (it == _animators.end()) return;
    *it = nullptr;
    _animatorsDirty = true;
}

void AnimationSystem::Add(ParticleSystem* particles) {
    if (std::find(_particles.begin(), _particles.end(), particles) == _particles.end())
        _particles.push_back(particles);
}

void AnimationSystem::Remove(ParticleSystem* particles) {
    auto it = std::find(_particles.begin(), _particles.end(), particles);
    if (it == _particles.end()) return;
    *it = nullptr;
    _particlesDirty = true;
}

// The result depends on the base seed and on how many seeds were handed out before, so the order
// of calls matters.
uint64_t AnimationSystem::NextParticleSeed() {
    return RandomStream(_seed * 0x9E3779B97F4A7C15ull + (++_seedCounter)).Next();
}

}  // namespace Engine
