#pragma once

#include "engine/core/World.h"

namespace Engine {

// Base of scene managers: a global accessor that only looks an existing
// instance up, never creates one. IsValid tells whether the instance
// may still be touched during teardown. Base is the component class the
// manager extends (a face that lower code knows it by).
template <class T, class Base = Component>
class Singleton : public Base {
public:
    static inline bool IsValid = false;

    static T* Instance() {
        if (!instance) instance = FindObjectOfType<T>();
        return instance.Get();
    }
    static bool Exists() { return static_cast<bool>(instance); }
    static void Reset() { instance = nullptr; }

    virtual void SetValid(bool isValid) { IsValid = isValid; }

    // Remembers the first instance found (not necessarily this one when
    // duplicates exist), then declares the type valid.
    void Awake() override {
        instance = FindObjectOfType<T>();
        SetValid(true);
    }
    void OnDestroy() override {
        IsValid = false;
        this->StopAllCoroutines();
    }

protected:
    static inline Ref<T> instance;
};

}  // namespace Engine
