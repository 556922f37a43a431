/*
 * Answers the static Time calls from the current world's TimeState, so the values change with the
 * world. During a fixed step, deltaTime and time switch to their fixed counterparts, which lets
 * the same code work in FixedUpdate and Update.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/World.h"

namespace Engine {

namespace {
int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
TimeState& State() { return World::Current().time(); }
}  // namespace

SystemClock::SystemClock() : _origin(SteadyNanos()) {}
// Subtracting as integers before converting keeps precision that large absolute nanosecond counts
// would lose in a double.
double SystemClock::Now() const { return static_cast<double>(SteadyNanos() - _origin) * 1e-9; }

float Time::deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
float Time::timeScale() { return State().timeScale; }
// Negative scales are clamped to 0, so scaled time can stop but not be set to run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0.0f ? 0.0f : scale; }
double Time::time() { return State().inFixedStep ? State().fixedTime : State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
// Asks the clock directly instead of reading the value stored for the frame.
double Time::realtimeSinceStartup() { return World::Current().clock().Now(); }
int64_t Time::frameCount() { return State().frameCount; }
bool Time::inFixedTimeStep() { return State().inFixedStep; }

}  // namespace Engine
