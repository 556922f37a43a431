#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::string dataDir;
    uint64_t seed = 1;
    std::optional<double> quitAfter;  // game seconds (unscaled) before exiting
    std::string screenshotFile;       // empty: none
    // Game seconds (unscaled) at which screenshots are taken. With more than
    // one time, each file's name carries its time: shot.png at 12.5 s is
    // shot-12.5s.png.
    std::vector<double> screenshotAt{0.0};
    // Instead of at times, a screenshot at each key moment of the session
    // (shot-01-splash.png, shot-02-consent.png...); the game quits once it
    // has them all.
    bool screenshotMoments = false;
    int windowWidth = 540;  // pixels of the window's drawing area
    int windowHeight = 960;
    bool autoplay = false;              // the autopilot plays in the window
    bool steppedClock = false;          // window: 1/60 s of game time a frame, whatever the real time
    int levels = 0;                     // headless: levels to play in a session (0: none)
    int startLevel = 0;                 // headless session: level to start from (0: the saved one)
    std::string report = "text";        // headless session output: text or json
    std::string autopilot = "skilled";  // skilled or novice
    // Windowed: a file of one line per frame (its CPU and present times) and
    // the first frame's time and the peak memory, for the benchmarks.
    std::string frameStatsFile;
};

}  // namespace App
