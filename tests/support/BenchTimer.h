#pragma once

#include <chrono>
#include <cstdint>

// Wall time since construction, per counted item: the benchmarks report
// their ratios against bare Bullet with it.
class BenchTimer {
public:
    BenchTimer() : _start(std::chrono::steady_clock::now()) {}
    double NanosPer(int64_t count) const {
        const auto elapsed = std::chrono::steady_clock::now() - _start;
        return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(count);
    }

private:
    std::chrono::steady_clock::time_point _start;
};
