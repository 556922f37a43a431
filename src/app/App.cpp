#include "app/App.h"
#include "app/Boot.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Loops.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/window/Window.h"
#include "game/shell/Autopilot.h"
#include "game/shell/BootScene.h"
#include "sdk/clients/ServiceClients.h"

namespace App {

namespace {

// The device and the saved progress the game runs on.
void SetUpPlatform(const AppOptions& options) {
    Engine::Random::InitState(options.seed);
    // A headless session starts from a fresh player unless told where to keep one.
    if (options.levels > 0 && options.dataDir.empty())
        Engine::PlayerPrefs::SetStore(std::make_shared<Engine::MemoryPreferenceStore>());
    else
        Engine::PlayerPrefs::SetStore(Engine::SqlitePreferenceStore::OpenInDataFolder(options.dataDir));
    Engine::Platform::Set(std::make_shared<Engine::DesktopPlatform>(
        Engine::DesktopPlatform::Settings{Engine::DataPaths::Resolve(options.dataDir)}));
    // The local services: settings from the content (and the data folder), event log in the data folder.
    QuillmoorSDK::ServiceClients::InstallLocal(Engine::DataPaths::Resolve(options.dataDir).string());
}

// "720x1560" into its two sides; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x') return false;
    return width >= 180 && height >= 180 && width <= 8192 && height <= 8192;
}

}  // namespace

void BootGame(Engine::World& world, const AppOptions& options) {
    RegisterGameScenes(world);
    world.LoadScene(0);
    if (options.autoplay) {
        Engine::GameObject* pilot = Engine::GameObject::Create("Autopilot");
        Engine::DontDestroyOnLoad(pilot);
        pilot->AddComponent<Autopilot>()->skill =
            options.autopilot == "novice" ? Autopilot::Skill::Novice : Autopilot::Skill::Skilled;
    }
}

void QuitGame(Engine::World& world) { world.SendApplicationFocus(false); }

int Run(int argc, char** argv) {
    CLI::App cli{"Form Dash: race three animals-in-one to the finish."};
    AppOptions options;
    double quitAfter = -1.0;
    cli.add_flag("--headless", options.headless, "Run without a window, on the stepped clock");
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress and settings");
    cli.add_option("--seed", options.seed, "Seed of every random choice, for repeatable runs");
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "Print the game's development log lines");
    cli.add_option("--quit-after", quitAfter, "Game seconds after which to exit")->check(CLI::NonNegativeNumber);
    auto* shot = cli.add_option("--screenshot", options.screenshotFile, "Write a PNG of the window to this file");
    cli.add_option("--screenshot-at", options.screenshotAt,
                   "Game seconds at which the screenshot is taken (several: 4,20,40, one file each)")
        ->delimiter(',')
        ->check(CLI::NonNegativeNumber)
        ->needs(shot);
    cli.add_flag("--screenshot-moments", options.screenshotMoments,
                 "Screenshots at the session's key moments instead (splash, consent, popups, race start, surfaces, "
                 "a switch, the finish...), numbered and named after them; quits after the last")
        ->needs(shot)
        ->excludes("--screenshot-at");
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Size of the window in pixels, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h) ? std::string() : "expected WIDTHxHEIGHT, each 180 to 8192";
        });
    cli.add_flag("--autoplay", options.autoplay, "Let the autopilot play in the window (a demo)");
    cli.add_option("--levels", options.levels, "Headless: play this many levels and report each")
        ->check(CLI::PositiveNumber);
    cli.add_option("--start-level", options.startLevel, "Headless session: the level to start from")
        ->check(CLI::PositiveNumber);
    cli.add_option("--report", options.report, "Headless session output")->check(CLI::IsMember({"text", "json"}));
    cli.add_option("--autopilot", options.autopilot, "How well the autopilot plays")
        ->check(CLI::IsMember({"skilled", "novice"}));
    CLI11_PARSE(cli, argc, argv);
    if (quitAfter >= 0.0) options.quitAfter = quitAfter;
    if (!windowSize.empty()) ParseWindowSize(windowSize, options.windowWidth, options.windowHeight);
    if (options.levels > 0) options.headless = true;
    Engine::Log::SetVerbose(verbose);
    SetUpPlatform(options);

    if (!options.headless) {
        std::string error;
        Engine::WindowOptions windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        if (auto window = Engine::Window::Open(windowOptions, error)) return RunWindowed(std::move(window), options, BootGame);
        std::fprintf(stderr, "Form Dash: %s; playing headless in the terminal instead.\n", error.c_str());
        // Without a window the autopilot plays a few levels in the terminal view.
        if (options.levels == 0) options.levels = 3;
    }
    if (options.levels > 0) return RunHeadlessSession(options, BootGame);
    return RunHeadless(options, BootGame);
}

}  // namespace App
