// Writes the level maps Prefabs/Levels/Level01 ... LevelNN from the design
// table (tools/levelgen/design.json):
//   levelgen                          the game's content folder
//   levelgen --design D --out DIR     another table or folder
// A level of the table either spells its track out ("track") or gives the
// figures a track is composed from ("length", "changes", "obstacles",
// "walls", "seed"). The same table always writes the same bytes.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "LevelDesign.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/race/RaceContent.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes the level maps from the design table"};
    std::string design = std::string(FORMDASH_LEVELGEN_DIR) + "/design.json";
    std::string out;
    app.add_option("--design", design, "design table");
    app.add_option("--out", out, "content folder to write Prefabs/Levels into (default: the game's)");
    CLI11_PARSE(app, argc, argv);

    Engine::Log::SetQuiet(true);
    Engine::World world(std::make_shared<Engine::SteppedClock>());  // where the content is registered
    RaceContent::Register();
    try {
        const std::vector<LevelDesign> levels = ReadDesignTable(design);
        const std::filesystem::path folder =
            std::filesystem::path(out.empty() ? Engine::Resources::ContentRoot().string() : out) /
            "Prefabs/Levels";
        std::filesystem::create_directories(folder);
        for (const LevelDesign& level : levels) {
            const std::filesystem::path file =
                folder / ("Level" + LevelDesign::MapId(level.number) + ".json");
            std::ofstream stream(file, std::ios::binary);
            stream << LevelJson(level);
            if (!stream) throw std::runtime_error(file.string() + ": cannot write");
        }
        std::printf("%zu maps written to %s\n", levels.size(), folder.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
