#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// Says whether one object still lives: a slot of the process-wide lifetime
// table and the generation that slot had when the object took it. A slot's
// generation moves on when its object goes, so a handle to a destroyed object
// never matches again, even once a new object reuses the slot. Copying one is
// two words, with no reference count to keep.
class LifetimeHandle {
public:
    LifetimeHandle() = default;  // names no object: never alive

    bool alive() const { return s_generations[_slot] == _generation; }

private:
    friend class Object;
    LifetimeHandle(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

    // Slot 0 is never handed out; its generation matches no handle's.
    static inline uint32_t s_reservedGeneration = UINT32_MAX;
    static inline uint32_t* s_generations = &s_reservedGeneration;

    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// Base of everything that lives in a scene. The lifetime handle lets weak
// references (Ref<T>) notice when the object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int64_t GetInstanceID() const { return _instanceId; }
    LifetimeHandle Lifetime() const { return _lifetime; }

private:
    int64_t _instanceId;
    LifetimeHandle _lifetime;
};

}  // namespace Engine
