#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace App {

int Run(int argc, char** argv) {
    CLI::App cli{"Form Dash: race three animals-in-one to the finish."};
    bool headless = false;
    std::string dataDir;
    uint64_t seed = 1;
    double quitAfter = 5.0;
    cli.add_flag("--headless", headless, "Run without a window, on the stepped clock");
    cli.add_option("--data-dir", dataDir, "Folder of the saved progress and settings");
    cli.add_option("--seed", seed, "Seed of every random choice, for repeatable runs");
    cli.add_option("--quit-after", quitAfter, "Game seconds after which to exit");
    CLI11_PARSE(cli, argc, argv);

    auto clock = std::make_shared<Engine::SteppedClock>();
    Engine::World world(clock);
    world.RegisterScene(0, "Load", [](Engine::Scene&) {});
    world.LoadScene(0);
    const int frames = static_cast<int>(quitAfter * 60.0);
    for (int i = 0; i < frames; ++i) {
        clock->Advance(1.0 / 60.0);
        world.Tick();
    }
    (void)headless;
    (void)seed;
    return 0;
}

}  // namespace App
