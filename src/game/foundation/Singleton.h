#pragma once

// The game's managers derive from the engine's scene singleton; the service
// layer's persistent managers use the same base.
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

using Engine::Singleton;

// The implementation of interface I in the current world, or null; found once,
// then remembered (by the world) until it is destroyed. This is how code
// reaches a manager of a folder above it, which it knows only by the
// interface it owns.
template <class I>
I* InstanceOf() {
    struct Found {
        Engine::Ref<I> implementation;
    };
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    Engine::Ref<I>& found = world->Local<Found>().implementation;
    if (!found) found = world->FindObjectOfType<I>();
    return found.Get();
}
