#pragma once

#include <cstdint>

namespace Engine {

// The game's one random source, as the engine's static Random: the current
// world's own sequence, seeded with 1 when the world is made and from the
// command line at boot, so that a run can be repeated exactly.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t seed();
    // Uniform in [min, max) for integers (max excluded, as the engine's Range).
    static int Range(int min, int max);
    // Uniform in [min, max] for floats.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static uint64_t NextBits();
};

// A private stream with its own seed, for systems that must not disturb the
// game's sequence (particles, camera noise, synthesis).
class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next();
    float Value01();                    // [0, 1)
    float Range(float min, float max);  // [min, max)
    int Range(int min, int max);        // [min, max)

private:
    uint64_t _state;
};

}  // namespace Engine
