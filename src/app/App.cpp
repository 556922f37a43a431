#include "app/App.h"
#include "app/Boot.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "app/Loops.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/window/Window.h"
#include "game/foundation/UserData.h"
#include "sdk/clients/ServiceClients.h"

namespace App {

namespace {

// A headless session plays at most this many levels (weeks of game time).
constexpr long long kMaxSessionLevels = 1000000;

// The device, the saved progress and the services the game runs on, bound
// to the world just made for it (the current one).
void SetUpServices(const AppOptions& options) {
    Engine::Random::InitState(options.seed);
    // A headless session starts from a fresh player unless told where to keep one,
    // and then leaves the player's own data folder alone: no progress, device
    // identifier or event log of a test run lands there.
    const bool freshPlayer = options.levels > 0 && options.dataDir.empty();
    const std::filesystem::path dataFolder =
        freshPlayer ? std::filesystem::path{} : Engine::DataPaths::Resolve(options.dataDir);
    if (freshPlayer)
        Engine::PlayerPrefs::SetStore(std::make_shared<Engine::MemoryPreferenceStore>());
    else
        Engine::PlayerPrefs::SetStore(Engine::SqlitePreferenceStore::OpenInDataFolder(options.dataDir));
    Engine::Platform::Set(
        std::make_shared<Engine::DesktopPlatform>(Engine::DesktopPlatform::Settings{dataFolder}));
    // The local services: settings from the content (and the data folder), event log in the data folder.
    QuillmoorSDK::ServiceClients::InstallLocal(dataFolder.string());
    if (options.levels > 0 && options.startLevel > 0) UserData::SetCurrentLevel(options.startLevel);
}

void SetUpAndBoot(Engine::World& world, const AppOptions& options) {
    SetUpServices(options);
    BootGame(world, options);
}

// "720x1560" into its two sides; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x') return false;
    return width >= 180 && height >= 180 && width <= 8192 && height <= 8192;
}

// Checks of the command line's numbers, on the text as typed (so junk and
// values past the type's range are caught before CLI11 converts them). Their
// messages complete the option's name: "--levels must be 1 or more".
CLI::Validator WholeNumber(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [last, error] = std::from_chars(text.data(), end, value);
            if (error == std::errc::invalid_argument || last != end) return "must be a whole number";
            if (error == std::errc::result_out_of_range)
                return value < 0 ? "must be " + std::to_string(min) + " or more"
                                 : "must be " + std::to_string(max) + " or less";
            if (value < min) return "must be " + std::to_string(min) + " or more";
            if (value > max) return "must be " + std::to_string(max) + " or less";
            return {};
        },
        "");
}

CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [last, error] = std::from_chars(text.data(), end, value);
            if (error != std::errc() || last != end)
                return "must be a whole number from 0 to " +
                       std::to_string(std::numeric_limits<uint64_t>::max());
            return {};
        },
        "");
}

CLI::Validator Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* last = nullptr;
            const double value = std::strtod(text.c_str(), &last);
            if (text.empty() || *last != '\0' || !std::isfinite(value) || value < 0.0)
                return "must be a number of seconds, 0 or more";
            return {};
        },
        "");
}

}  // namespace

int Run(int argc, char** argv) {
    CLI::App cli{"Form Dash: race three animals-in-one to the finish."};
    AppOptions options;
    double quitAfter = -1.0;
    cli.add_flag("--headless", options.headless, "Run without a window, on the stepped clock");
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress and settings");
    cli.add_option("--seed", options.seed, "Seed of every random choice, for repeatable runs")->check(Seed());
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "Print the game's development log lines");
    cli.add_option("--quit-after", quitAfter, "Game seconds after which to exit")->check(Seconds());
    auto* shot =
        cli.add_option("--screenshot", options.screenshotFile, "Write a PNG of the window to this file");
    cli.add_option("--screenshot-at", options.screenshotAt,
                   "Game seconds at which the screenshot is taken (several: 4,20,40, one file each)")
        ->delimiter(',')
        ->check(Seconds())
        ->needs(shot);
    cli.add_flag(
           "--screenshot-moments", options.screenshotMoments,
           "Screenshots at the session's key moments instead (splash, consent, popups, race start, surfaces, "
           "a switch, the finish...), numbered and named after them; quits after the last")
        ->needs(shot)
        ->excludes("--screenshot-at");
    std::string windowSize;
    cli.add_option("--window-size", windowSize,
                   "Size of the window in pixels, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h) ? std::string() : "expected WIDTHxHEIGHT, each 180 to 8192";
        });
    cli.add_flag("--autoplay", options.autoplay, "Let the autopilot play in the window (a demo)");
    cli.add_flag(
        "--stepped-clock", options.steppedClock,
        "Window: every frame is 1/60 s of game time, however long it takes (repeatable screenshots)");
    cli.add_option("--levels", options.levels, "Headless: play this many levels and report each")
        ->check(WholeNumber(1, kMaxSessionLevels));
    cli.add_option("--start-level", options.startLevel, "Headless session: the level to start from")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    cli.add_option("--report", options.report, "Headless session output")
        ->check(CLI::IsMember({"text", "json"}));
    cli.add_option("--autopilot", options.autopilot, "How well the autopilot plays")
        ->check(CLI::IsMember({"skilled", "novice"}));
    cli.add_option(
        "--frame-stats", options.frameStatsFile,
        "Windowed: write each frame's CPU and present times, the first frame's time and the peak memory "
        "to this file");
    // "--levels must be 1 or more" reads better than CLI11's "--levels: must ...".
    cli.failure_message([](const CLI::App* app, const CLI::Error& e) {
        std::string text = CLI::FailureMessage::simple(app, e);
        if (const size_t colon = text.find(": must "); colon != std::string::npos) text.erase(colon, 1);
        return text;
    });
    CLI11_PARSE(cli, argc, argv);
    if (quitAfter >= 0.0) options.quitAfter = quitAfter;
    if (!windowSize.empty()) ParseWindowSize(windowSize, options.windowWidth, options.windowHeight);
    if (options.levels > 0) options.headless = true;
    Engine::Log::SetVerbose(verbose);

    if (!options.headless) {
        std::string error;
        Engine::WindowOptions windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        if (auto window = Engine::Window::Open(windowOptions, error))
            return RunWindowed(std::move(window), options, SetUpAndBoot);
        std::fprintf(stderr, "Form Dash: %s; playing headless in the terminal instead.\n", error.c_str());
        // Without a window the autopilot plays a few levels in the terminal view.
        if (options.levels == 0) options.levels = 3;
    }
    if (options.levels > 0) return RunHeadlessSession(options, SetUpAndBoot);
    return RunHeadless(options, SetUpAndBoot);
}

}  // namespace App
