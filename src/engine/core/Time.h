#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// The source of real time. The window uses the system clock; tests and
// headless runs use a stepped clock advanced by exact amounts.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;  // seconds, monotonic
};

class SteppedClock final : public IClock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0.0;
};

class SystemClock final : public IClock {
public:
    SystemClock();
    double Now() const override;

private:
    int64_t _origin;
};

// The frame clock of the current world, read like the engine's static Time.
class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime();  // scaled; the fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();  // scaled time since start
    static double unscaledTime();
    static double realtimeSinceStartup();
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

// The per-world state behind Time.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace Engine
