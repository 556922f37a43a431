#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/core/World.h"

namespace Engine {

// Base of scene managers: an accessor that only looks an existing instance
// up in the current world, never creates one. IsValid tells whether the
// instance may still be touched during teardown. Both are the world's own, so
// a fresh world starts with nothing remembered and IsValid false. Base is the
// component class the manager extends (a face that lower code knows it by).
template <class T, class Base = Component>
class Singleton : public Base {
public:
    static inline PerWorld<bool, Singleton> IsValid;

    static T* Instance() {
        World* world = World::CurrentOrNull();
        if (!world) return nullptr;
        Remembered& remembered = world->Local<Remembered>();
        if (T* instance = remembered.instance.Get()) return instance;
        // A search that found none still holds while no component came or went
        // and no object changed its activity (managers of another scene are
        // asked for every frame).
        const uint64_t structure = world->structureVersion(), activity = GameObject::activityVersion();
        if (remembered.missedAt == std::pair{structure, activity}) return nullptr;
        remembered.instance = world->FindObjectOfType<T>();
        if (!remembered.instance) remembered.missedAt = {structure, activity};
        return remembered.instance.Get();
    }
    static bool Exists() {
        World* world = World::CurrentOrNull();
        return world && world->Local<Remembered>().instance;
    }
    static void Reset() { World::Current().Local<Remembered>() = {}; }

    virtual void SetValid(bool isValid) { IsValid = isValid; }

    // Remembers the first instance found (not necessarily this one when
    // duplicates exist), then declares the type valid.
    void Awake() override {
        Remember(FindObjectOfType<T>());
        SetValid(true);
    }
    void OnDestroy() override {
        IsValid = false;
        this->StopAllCoroutines();
    }

protected:
    static void Remember(T* found) { World::Current().Local<Remembered>() = {found}; }

private:
    struct Remembered {
        Ref<T> instance;
        std::pair<uint64_t, uint64_t> missedAt{0, 0};  // the versions of the last search that found none
    };
};

}  // namespace Engine
