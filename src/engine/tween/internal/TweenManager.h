#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/internal/TweenCore.h"

namespace Engine {

// Runs every tween of a world. The world steps it after the routines and
// before LateUpdate; game-time tweens advance by the scaled frame time,
// real-time tweens by the unscaled one. A tween made while the manager is
// stepping (in a callback) first advances on the next frame.
class TweenManager final : public IWorldSystem {
public:
    explicit TweenManager(World& world) : _world(world) {}
    ~TweenManager() override;

    static TweenManager& Current() { return World::Current().GetSystem<TweenManager>(); }

    std::shared_ptr<TweenCore> Create(TweenCore::Kind kind, double duration);

    // The key a scene object is found by: the address of the whole object,
    // whichever base class pointer it is seen through.
    static const void* Key(const Object* object) { return dynamic_cast<const void*>(object); }

    // Ends the tweens whose target is `target` or that are linked to it (when
    // it is a GameObject); returns how many. With `complete` each first jumps
    // to its end value and runs OnComplete. Scene objects go through Key().
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    void Kill(TweenCore& core, bool complete);
    bool IsTweening(const void* target) const;
    int ActiveCount() const;

    // Takes a tween out of the running list so a sequence can own it.
    void Adopt(TweenCore& core);
    // Notes a key a tween answers to (TweenCore::SetTarget, SetLink).
    void Remember(const void* key) {
        if (key) _keys.insert(key);
    }

    void AfterRoutines() override;
    void OnObjectDeactivated(GameObject* go) override;
    void OnObjectDestroyed(GameObject* go) override;
    void OnComponentDestroyed(Component* component) override;

private:
    static bool Matches(const TweenCore& core, const void* target);
    // False when no tween can answer to `target`: a teardown asks for each
    // of its thousands of objects and components, nearly all without one.
    bool MayMatch(const void* target) const { return _keys.contains(target); }
    void KillMatching(const void* target);
    void Compact();

    World& _world;
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    // Every key a running tween answers to, and some that none does any more
    // (dropped when they outnumber the tweens).
    std::unordered_set<const void*> _keys;
    bool _isStepping = false;
};

}  // namespace Engine
