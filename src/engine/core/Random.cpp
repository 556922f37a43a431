/*
 * Makes repeatable numbers from a 64-bit state, either in a separate stream or in the one kept by
 * the current world. A draw advances the state once, so an extra draw shifts the results after it.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace Engine {

// splitmix64: tiny, fast and identical on every platform and compiler.
uint64_t RandomStream::Next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, just below 1.
float RandomStream::Value01() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float RandomStream::Range(float min, float max) { return min + (max - min) * Value01(); }

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting: -2000000000 to 2000000000 spans 4000000000, too much for an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

namespace {
// The current world's sequence; a fresh world starts as seeded with 1.
struct RandomState {
    uint64_t seed = 1;
    RandomStream stream{1};
};
RandomState& State() { return World::Current().Local<RandomState>(); }
}  // namespace

void Random::InitState(uint64_t seed) {
    RandomState& state = State();
    // seed() reports the value as given, though the stream replaces a 0 by a constant.
    state.seed = seed;
    state.stream = RandomStream(seed);
}
uint64_t Random::seed() { return State().seed; }
int Random::Range(int min, int max) { return State().stream.Range(min, max); }
float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Dividing by 16777215 lets the largest draw give exactly 1, so max can come up.
    return min + (max - min) *
                     (static_cast<float>(State().stream.Next() >> 40) / static_cast<float>((1ull << 24) - 1));
}
float Random::value() { return Range(0.0f, 1.0f); }
uint64_t Random::NextBits() { return State().stream.Next(); }

}  // namespace Engine
