#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace Engine {

// A value picked uniformly between min and max for each particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct Particle {
    glm::vec3 position{0.0f};  // in the system's simulation space
    glm::vec3 velocity{0.0f};  // units per second
    glm::vec4 color{1.0f};     // current colour (start colour faded over the lifetime)
    glm::vec4 startColor{1.0f};
    float size = 1.0f;  // current size in units
    float startSize = 1.0f;
    float rotation = 0.0f;       // degrees about the view axis
    float rotationSpeed = 0.0f;  // degrees per second
    float age = 0.0f;            // seconds
    float lifetime = 1.0f;       // seconds
    float unmoved = 0.0f;        // seconds of its age not moved yet (aged while no frames were shown)
};

// A particle effect, simulated by the animation system once per frame on the
// world's clock with its own seeded generator, so a run repeats exactly. The
// renderer draws `particles()` (positions through WorldPosition).
//
// Emission: a cycle of `duration` seconds (repeated while `loop`) emits
// `rateOverTime` particles per second and each burst at its time in the cycle.
// Emitters: a sphere, an upward hemisphere, a cone opening along the object's
// up axis (+Y), or a box, all in the object's space.
class ParticleSystem : public Component {
public:
    enum class StopAction { None, Disable, Destroy, Callback };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    enum class SimulationSpace { Local, World };
    enum class Shape { Sphere, Hemisphere, Cone, Box };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
    };

    // Main settings.
    float duration = 1.0f;  // seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true;         // plays each time the object becomes active
    float startDelay = 0.0f;         // seconds before the first cycle
    FloatRange startLifetime{1.0f};  // seconds
    FloatRange startSpeed{5.0f};     // units per second along the emitter's direction
    FloatRange startSize{1.0f};      // units
    FloatRange startRotation{0.0f};  // degrees
    FloatRange rotationSpeed{0.0f};  // degrees per second
    glm::vec4 startColor{1.0f};
    std::vector<glm::vec4> colorPalette;  // when set, each particle takes one of these at random
    float gravityModifier = 0.0f;         // fraction of the world's gravity (9.81 units/s² downwards)
    float drag = 0.0f;                    // fraction of the velocity lost per second
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    StopAction stopAction = StopAction::None;
    bool useUnscaledTime = false;  // keeps playing while the time scale is 0 (popups)
    uint64_t randomSeed = 0;       // 0: the world hands one out at each Play
    // CatchUpWhenShown: while no frames are shown (Screen::IsShown) particles
    // are emitted, age and die as ever (so the stop action comes at the same
    // moment) but do not move, size or fade; once shown they catch up.
    enum class CullingMode { AlwaysSimulate, CatchUpWhenShown };
    CullingMode cullingMode = CullingMode::CatchUpWhenShown;

    // Emission.
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;

    // Emitter shape.
    Shape shape = Shape::Cone;
    float radius = 0.5f;      // units (sphere, hemisphere, cone base)
    float angle = 25.0f;      // cone half angle, degrees
    glm::vec3 boxSize{1.0f};  // units

    // Over the lifetime: end values reached linearly at death.
    float endSizeFactor = 1.0f;      // size at death = start size × this
    glm::vec4 endColorFactor{1.0f};  // colour at death = start colour × this (alpha 0 fades out)

    // Called when the system has stopped and its last particle died, with
    // stopAction Callback.
    std::function<void()> onStopped;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    // Playing: started and not yet finished (emitting, or waiting for its
    // particles after the last cycle). Stop() ends playing at once; the
    // particles already out live their lives.
    bool isPlaying() const { return _playing && !_paused; }
    bool isEmitting() const { return _emitting && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && !_paused && _particles.empty(); }
    float time() const { return _time; }  // seconds into the current cycle
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    glm::vec3 WorldPosition(const Particle& particle) const;

    // Advances the effect by `dt` seconds; the animation system calls it.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void Seed();
    void EmitOne();
    // Moves a particle over the seconds it aged unseen, in one exact step.
    void CatchUp(Particle& p, glm::vec3 gravity) const;
    float Random01() { return _random.Value01(); }
    float Pick(const FloatRange& range) { return range.min + (range.max - range.min) * Random01(); }
    void Finish();
    // Once nothing emits and no particle is left: stopped, and the stop action runs.
    void StopIfDone();

    std::vector<Particle> _particles;
    RandomStream _random{1};
    bool _seeded = false;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
    bool _stopActionPending = false;
    bool _registered = false;
    float _time = 0.0f;
    float _delayLeft = 0.0f;
    float _emitAccumulator = 0.0f;
};

}  // namespace Engine
