#pragma once

namespace Engine {
class ParticleSystem;
class GameObject;
}  // namespace Engine

// The race's particle effects, tuned here in one place: the sparkle of a form
// growing in, the smoke puff of a form change (which removes itself when its
// particles are gone), the dust of a breaking obstacle and the finish
// confetti. Sizes in world units, times in seconds.
namespace RaceEffects {

void ConfigureTransform(Engine::ParticleSystem& effect);
void ConfigureSmoke(Engine::ParticleSystem& effect);
void ConfigureDust(Engine::ParticleSystem& effect);
void ConfigureConfetti(Engine::ParticleSystem& effect);

}  // namespace RaceEffects
