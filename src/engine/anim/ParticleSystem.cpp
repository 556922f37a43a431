/*
 * Simulates a particle effect from its start to its stop action. Play arms the state, and each
 * simulation step ages and moves the living particles, removes the dead, emits new ones for the
 * part of the step inside the emission cycles, and then checks whether the effect is over. The
 * stop action is armed by Play and disarmed before it runs, so it comes at most once per play.
 * Random values come from one stream, so for a given seed the order of the draws is part of the
 * result, and reordering them changes the look of seeded effects.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/anim/internal/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
}

void ParticleSystem::OnEnable() {
    World::Current().GetSystem<AnimationSystem>().Add(this);
    _registered = true;
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // An inactive effect keeps nothing: the next activation starts afresh.
    _particles.clear();
    _playing = _emitting = _paused = false;
    // Disarmed, so an effect switched off midway does not run its stop action.
    _stopActionPending = false;
    if (!_registered) return;
    World::Current().GetSystem<AnimationSystem>().Remove(this);
    _registered = false;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(false);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        // A paused effect resumes where it was: clock, delay and particles are not reset.
        if (p->_paused) {
            p->_paused = false;
            continue;
        }
        if (p->_playing) continue;
        // An authored seed repeats the same puff at every play; otherwise each
        // play takes the next seed of the world.
        if (!p->_seeded || p->randomSeed == 0) p->Seed();
        p->_playing = true;
        p->_emitting = true;
        p->_stopActionPending = true;
        p->_time = 0.0f;
        p->_delayLeft = std::max(0.0f, p->startDelay);
        p->_emitAccumulator = 0.0f;
    }
}

// The stop action stays armed here. It runs in a later simulation step, once the last particle has
// died.
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->_playing = false;
        p->_emitting = false;
        p->_paused = false;
        if (behavior == StopBehavior::StopEmittingAndClear) p->_particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren))
        if (p->_playing || !p->_particles.empty()) p->_paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->_particles.clear();
}

void ParticleSystem::Seed() {
    _random = RandomStream(
        randomSeed != 0 ? randomSeed : World::Current().GetSystem<AnimationSystem>().NextParticleSeed());
    _seeded = true;
}

// Does not arm the stop action, so particles emitted without a Play die without triggering it.
void ParticleSystem::Emit(int count) {
    if (!_seeded) Seed();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued, and no random values are drawn for them.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Particle p;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    switch (shape) {
        case Shape::Sphere:
        case Shape::Hemisphere: {
            // A uniform height with a uniform angle spreads the directions evenly over the sphere,
            // without crowding at the poles.
            const float z = 2.0f * Random01() - 1.0f;
            const float phi = glm::two_pi<float>() * Random01();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {r * std::cos(phi), z, r * std::sin(phi)};
            if (shape == Shape::Hemisphere) direction.y = std::abs(direction.y);
            // The cube root fills the volume evenly: half the radius encloses an eighth of the
            // volume, and a draw of 0.125 gives just 0.5.
            position = direction * (radius * std::cbrt(Random01()));
            break;
        }
        case Shape::Cone: {
            const float phi = glm::two_pi<float>() * Random01();
            // The square root fills the disc evenly, as a draw of 0.25 gives half the radius. The
            // same t scales the tilt, so particles leave straight up at the centre and at the full
            // angle on the rim.
            const float t = std::sqrt(Random01());
            const glm::vec2 disc{std::cos(phi) * t, std::sin(phi) * t};
            position = {disc.x * radius, 0.0f, disc.y * radius};
            const float tilt = glm::radians(angle) * t;
            direction = {std::sin(tilt) * disc.x / std::max(t, 1e-6f), std::cos(tilt),
                         std::sin(tilt) * disc.y / std::max(t, 1e-6f)};
            break;
        }
        case Shape::Box:
            position = {(Random01() - 0.5f) * boxSize.x, (Random01() - 0.5f) * boxSize.y,
                        (Random01() - 0.5f) * boxSize.z};
            break;
    }
    p.velocity = glm::normalize(direction) * Pick(startSpeed);
    p.position = position;
    // In world space the object's pose is applied once, at birth, so moving the object later does
    // not drag its particles along.
    if (simulationSpace == SimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(position);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    // The floor keeps the division of age by lifetime defined.
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.startSize = p.size = std::max(0.0f, Pick(startSize));
    p.rotation = Pick(startRotation);
    p.rotationSpeed = Pick(rotationSpeed);
    if (!colorPalette.empty()) {
        const size_t index =
            std::min(colorPalette.size() - 1, static_cast<size_t>(Random01() * colorPalette.size()));
        p.startColor = colorPalette[index];
    } else {
        p.startColor = startColor;
    }
    p.color = p.startColor;
    _particles.push_back(p);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (simulationSpace == SimulationSpace::World || !transform()) return particle.position;
    return transform()->TransformPoint(particle.position);
}

void ParticleSystem::CatchUp(Particle& p, glm::vec3 gravity) const {
    const float span = p.unmoved;
    p.unmoved = 0.0f;
    p.rotation += p.rotationSpeed * span;
    if (drag <= 0.0f) {
        p.position += p.velocity * span + gravity * (0.5f * span * span);
        p.velocity += gravity * span;
        return;
    }
    // Drag as a steady loss: v' = g - drag v.
    const float kept = std::exp(-drag * span);
    // The velocity at which gravity and drag balance; the difference from it decays. Without
    // gravity, velocity 4 with drag 2 over 0.5 seconds keeps 0.368 of itself and moves 4 * 0.632 /
    // 2 = 1.26.
    const glm::vec3 terminal = gravity / drag;
    p.position += terminal * span + (p.velocity - terminal) * ((1.0f - kept) / drag);
    p.velocity = terminal + (p.velocity - terminal) * kept;
}

void ParticleSystem::Simulate(float dt) {
    if (_paused || dt < 0.0f) return;
    if (!_emitting && _particles.empty()) {  // an effect at rest: nothing to age, move or emit
        StopIfDone();
        return;
    }

    // Age and move what is out; unseen, only age.
    if (cullingMode == CullingMode::AlwaysSimulate || Screen::IsShown()) {
        glm::vec3 gravity = kGravity * gravityModifier;
        // Local particles live in the object's axes, so gravity is turned into them to keep
        // pointing down in the world.
        if (simulationSpace == SimulationSpace::Local && transform())
            gravity = glm::inverse(transform()->rotation()) * gravity;
        // Clamped, since a long step with strong drag would otherwise reverse the velocity.
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        for (Particle& p : _particles) {
            if (p.unmoved > 0.0f) CatchUp(p, gravity);
            p.age += dt;
            p.velocity = (p.velocity + gravity * dt) * keep;
            p.position += p.velocity * dt;
            p.rotation += p.rotationSpeed * dt;
            const float t = std::min(1.0f, p.age / p.lifetime);
            // With an end factor of 0.5, a particle at half its life has 1 - 0.5 * 0.5 = 0.75 of
            // its start size.
            p.size = p.startSize * (1.0f + (endSizeFactor - 1.0f) * t);
            p.color = p.startColor * (glm::vec4(1.0f) + (endColorFactor - glm::vec4(1.0f)) * t);
        }
    } else {
        for (Particle& p : _particles) {
            p.age += dt;
            p.unmoved += dt;
        }
    }
    // Removing the dead before emitting frees room under the particle limit in this same step. New
    // particles start at age 0 and first move in the next one.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());

    // Emit for the part of the frame that lies inside the emission cycles.
    float left = dt;
    // Time left after the delay is still used: a delay of 0.3 in a step of 0.5 leaves 0.2 for
    // emission.
    if (_emitting && _delayLeft > 0.0f) {
        const float wait = std::min(_delayLeft, left);
        _delayLeft -= wait;
        left -= wait;
    }
    const float cycleLength = std::max(duration, 1e-3f);
    // The step is split where a cycle ends. With a looping cycle of 1 at time 0.9, a step of 0.3
    // covers 0.1, wraps to 0 and covers the other 0.2.
    while (_emitting && left > 0.0f) {
        const float span = std::min(left, cycleLength - _time);
        const float from = _time;
        // The start of the span counts and its end does not, so a burst on the border of two spans
        // fires once, in the later one.
        for (const Burst& b : bursts)
            if (b.time >= from && b.time < from + span)
                for (int i = 0; i < b.count; ++i) EmitOne();
        _emitAccumulator += rateOverTime * span;
        // The fraction is carried over: at 10 per second and steps of 0.016 each adds 0.16, so the
        // seventh step emits one particle and keeps 0.12.
        while (_emitAccumulator >= 1.0f) {
            _emitAccumulator -= 1.0f;
            EmitOne();
        }
        _time += span;
        left -= span;
        if (_time >= cycleLength) {
            _time = loop ? 0.0f : cycleLength;
            _emitting = loop;
        }
    }

    StopIfDone();
}

void ParticleSystem::StopIfDone() {
    if (_emitting || !_particles.empty()) return;
    _playing = false;
    if (_stopActionPending) Finish();
}

void ParticleSystem::Finish() {
    // Disarmed before the action, because the callback may call Play, which arms it again for the
    // next run.
    _stopActionPending = false;
    switch (stopAction) {
        case StopAction::None:
            break;
        case StopAction::Disable:
            if (gameObject()) gameObject()->SetActive(false);
            break;
        case StopAction::Destroy:
            Destroy(gameObject());
            break;
        case StopAction::Callback:
            if (onStopped) onStopped();
            break;
    }
}

}  // namespace Engine
