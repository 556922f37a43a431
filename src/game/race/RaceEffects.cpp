/*
 * Fills in the settings of a particle system that the caller supplies. Each function writes only
 * the fields it names, so the others keep what the system already had. All four set the steady
 * rate to 0 and emit in bursts, which fixes the particle count, and all end with an alpha factor
 * of 0 so that particles fade out rather than vanish.
 */
#include "game/race/RaceEffects.h"

#include "engine/anim/ParticleSystem.h"

namespace RaceEffects {

using Engine::ParticleSystem;

void ConfigureTransform(ParticleSystem& effect) {
    effect.playOnAwake = false;
    effect.duration = 0.3f;
    effect.rateOverTime = 0.0f;
    effect.bursts = {{0.0f, 12}};
    effect.shape = ParticleSystem::Shape::Sphere;
    effect.radius = 0.3f;
    // Particles can live 0.45 s, longer than the 0.3 s duration, so the last ones go out after the
    // effect's own time has run.
    effect.startLifetime = {0.25f, 0.45f};
    effect.startSpeed = {0.5f, 1.5f};
    effect.startSize = {0.05f, 0.1f};
    effect.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    effect.endColorFactor = {1.0f, 1.0f, 1.0f, 0.0f};
}

void ConfigureSmoke(ParticleSystem& effect) {
    // Starting by itself and destroying itself at the end go together: whoever creates the puff
    // need not keep track of it.
    effect.playOnAwake = true;
    effect.duration = 0.4f;
    effect.rateOverTime = 0.0f;
    effect.bursts = {{0.0f, 16}};
    effect.shape = ParticleSystem::Shape::Hemisphere;
    effect.radius = 0.35f;
    effect.startLifetime = {0.4f, 0.7f};
    effect.startSpeed = {0.4f, 1.2f};
    effect.startSize = {0.25f, 0.45f};
    // Puffs that start 0.25 to 0.45 wide end 0.4 to 0.72 wide.
    effect.endSizeFactor = 1.6f;
    effect.drag = 2.0f;
    effect.startColor = {0.95f, 0.95f, 0.95f, 0.9f};
    effect.endColorFactor = {1.0f, 1.0f, 1.0f, 0.0f};
    effect.stopAction = ParticleSystem::StopAction::Destroy;
}

void ConfigureDust(ParticleSystem& effect) {
    effect.playOnAwake = false;
    effect.duration = 0.5f;
    effect.rateOverTime = 0.0f;
    effect.bursts = {{0.0f, 20}};
    effect.shape = ParticleSystem::Shape::Hemisphere;
    effect.radius = 0.5f;
    effect.startLifetime = {0.5f, 0.9f};
    effect.startSpeed = {0.8f, 2.0f};
    effect.startSize = {0.2f, 0.4f};
    effect.endSizeFactor = 1.8f;
    effect.drag = 1.5f;
    effect.startColor = {0.75f, 0.65f, 0.5f, 0.85f};
    effect.endColorFactor = {1.0f, 1.0f, 1.0f, 0.0f};
}

void ConfigureConfetti(ParticleSystem& effect) {
    effect.playOnAwake = false;
    effect.duration = 1.0f;
    effect.rateOverTime = 0.0f;
    // 80 pieces at the start and 40 more at 0.3 s make 120. The last can live until 2.8 s.
    effect.bursts = {{0.0f, 80}, {0.3f, 40}};
    effect.shape = ParticleSystem::Shape::Cone;
    effect.angle = 35.0f;
    effect.radius = 1.5f;
    effect.startLifetime = {1.5f, 2.5f};
    effect.startSpeed = {5.0f, 9.0f};
    effect.startSize = {0.08f, 0.15f};
    effect.rotationSpeed = {-360.0f, 360.0f};
    effect.gravityModifier = 0.4f;
    effect.drag = 0.8f;
    effect.colorPalette = {{1.0f, 0.3f, 0.3f, 1.0f},
                           {0.3f, 0.8f, 1.0f, 1.0f},
                           {1.0f, 0.85f, 0.2f, 1.0f},
                           {0.4f, 1.0f, 0.4f, 1.0f},
                           {1.0f, 0.5f, 0.9f, 1.0f}};
    // In world space, pieces already in the air do not follow the emitter if it moves.
    effect.simulationSpace = ParticleSystem::SimulationSpace::World;
}

}  // namespace RaceEffects
