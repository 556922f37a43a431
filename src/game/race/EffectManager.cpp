/*
 * Wraps a configured particle system in a prefab and attaches a new copy of it to the given
 * parent.
 */
#include "game/race/EffectManager.h"

#include "engine/anim/ParticleSystem.h"
#include "game/race/RaceEffects.h"

Engine::Prefab EffectManager::DefaultSmoke() {
    return Engine::Prefab{"SmokeTransition", [](Engine::GameObject& root) {
                              RaceEffects::ConfigureSmoke(*root.AddComponent<Engine::ParticleSystem>());
                          }};
}

Engine::GameObject* EffectManager::ShowSmokeTransition(Engine::Transform* parent) {
    if (!parent || !_smokeEffect.build) return nullptr;
    Engine::GameObject* puff = Engine::Instantiate(_smokeEffect, nullptr);
    puff->transform()->SetParent(parent, true);
    // Set after parenting, so the zero is relative to the parent and the puff sits at its origin.
    puff->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    return puff;
}
