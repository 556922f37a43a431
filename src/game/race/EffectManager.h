#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/World.h"

namespace Engine {
class Transform;
}

// Spawns the smoke puff of a form change on the racer, moving with it. The
// template removes itself when its particles are gone.
class EffectManager : public Engine::Singleton<EffectManager> {
public:
    // The copy, or nullptr when no template is set or there is no parent.
    Engine::GameObject* ShowSmokeTransition(Engine::Transform* parent);

    // The race's default puff (RaceEffects::ConfigureSmoke).
    static Engine::Prefab DefaultSmoke();

    // Authored value.
    Engine::Prefab _smokeEffect = DefaultSmoke();
};
