#pragma once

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
        Ref<T>& instance = world->Local<Remembered>().instance;
        if (!instance) instance = world->FindObjectOfType<T>();
        return instance.Get();
    }
    static bool Exists() {
        World* world = World::CurrentOrNull();
        return world && world->Local<Remembered>().instance;
    }
    static void Reset() { World::Current().Local<Remembered>().instance = nullptr; }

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
    static void Remember(T* found) { World::Current().Local<Remembered>().instance = found; }

private:
    struct Remembered {
        Ref<T> instance;
    };
};

}  // namespace Engine
