// Races every level map headless three ways and prints one line per map:
//   levelcheck                     maps 1 to 60 of the game's content
//   levelcheck --from 11 --to 20   a range
//   levelcheck --markdown          also the table of measured figures
// Exits 1 when a map fails (or cannot be read), 0 when all pass.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>

#include "LevelCheck.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/race/RaceContent.h"

int main(int argc, char** argv) {
    CLI::App app{
        "Proves every level map finishable with its forms, by the bots, and slower with one form alone"};
    int from = 1;
    int to = 60;
    std::string content;
    bool markdown = false;
    app.add_option("--from", from, "first map")->check(CLI::Range(1, 99));
    app.add_option("--to", to, "last map")->check(CLI::Range(1, 99));
    app.add_option("--content", content, "content folder (default: the game's)");
    app.add_flag("--markdown", markdown, "print the measured figures as a Markdown table");
    CLI11_PARSE(app, argc, argv);

    Engine::Log::SetQuiet(true);
    // The tool's world: each check races in a world inside it, which reads
    // the content with its root and loaders.
    Engine::World world(std::make_shared<Engine::SteppedClock>());
    if (!content.empty()) Engine::Resources::SetContentRoot(content);
    RaceContent::Register();

    const auto began = std::chrono::steady_clock::now();
    int failed = 0;
    std::vector<LevelCheckResult> results;
    for (int n = from; n <= to; ++n) {
        try {
            LevelCheckResult r = CheckLevel(LoadLevelMap(n));
            std::printf("%s\n", r.Line().c_str());
            std::fflush(stdout);
            if (!r.Passed()) ++failed;
            results.push_back(std::move(r));
        } catch (const std::exception& e) {
            std::printf("Level%s  FAIL\n    %s\n", MapId(n).c_str(), e.what());
            ++failed;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (markdown) {
        std::printf(
            "\n| Level | Forms | Length | Surface changes | Ideal time (s) | Ideal switches | Bots (s) |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
        for (const LevelCheckResult& r : results) {
            const LevelTemplate level = LoadLevelMap(std::stoi(r.name.substr(5)));
            std::string forms;
            for (auto f : level.forms) forms += (forms.empty() ? "" : ", ") + Configs::ToString(f);
            std::printf("| %s | %s | %.1f | %d | %.1f | %d | %.1f / %.1f |\n", r.name.substr(5).c_str(),
                        forms.c_str(), r.length, r.surfaceChanges, r.idealTime, r.idealSwitches, r.botTime[0],
                        r.botTime[1]);
        }
    }
    std::printf("%d maps, %d failed, %.1f s\n", to - from + 1, failed, seconds);
    return failed == 0 ? 0 : 1;
}
