#pragma once

#include "engine/core/World.h"

namespace Engine {

// A static field of which every world keeps its own value: reads and writes
// go to the current world's, which starts as T{} and goes with the world.
// Game code keeps its static names (`MediationManager::IsSkipResumeAds =
// true`, `if (GameManager::IsValid)`); Tag tells apart fields of one type.
template <class T, class Tag>
class PerWorld {
public:
    static T& Value() { return World::Current().Local<Slot>().value; }
    operator T&() const { return Value(); }
    PerWorld& operator=(const T& value) {
        Value() = value;
        return *this;
    }
    T* operator->() const { return &Value(); }

private:
    struct Slot {
        T value{};
    };
};

}  // namespace Engine
