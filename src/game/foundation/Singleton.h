#pragma once

// The game's managers derive from the engine's scene singleton; the service
// layer's persistent managers use the same base.
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

using Engine::Singleton;

// The implementation of interface I in the current world, or null; found once,
// then remembered until it is destroyed. This is how code reaches a manager of
// a folder above it, which it knows only by the interface it owns.
template <class I>
I* InstanceOf() {
    static Engine::Ref<I> found;
    if (!found) found = Engine::FindObjectOfType<I>();
    return found.Get();
}
