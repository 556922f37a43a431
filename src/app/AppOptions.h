#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace App {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::string dataDir;
    uint64_t seed = 1;
    std::optional<double> quitAfter;  // game seconds (unscaled) before exiting
    std::string screenshotFile;       // empty: none
    double screenshotAt = 0.0;        // game seconds (unscaled) when it is taken
};

}  // namespace App
