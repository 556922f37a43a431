// Cost of reading content: nlohmann's parse alone against a full
// ContentDocument::Parse (parse, position index and duplicate check), on a
// level-sized file, and a cached Resources::Load.
#include <benchmark/benchmark.h>
#include <fstream>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/internal/ContentPositions.h"

namespace {

// Builds the same text for the same count, so the three parsing benchmarks work on equal input.
// Lengths cycle from 10 to 16 and positions go up by 12, one segment per line.
std::string LevelText(int segments) {
    std::string text =
        "{\"name\": \"Level05\", \"forms\": [\"HORSE\", \"FISH\", \"BIRD\"], \"segments\": [\n";
    for (int i = 0; i < segments; ++i) {
        text += "  {\"type\": \"LAND\", \"length\": " + std::to_string(10 + i % 7) +
                ", \"position\": [0, 0, " + std::to_string(i * 12) +
                "], \"obstacles\": [{\"kind\": \"WALL\", \"z\": 3.5}], \"isCheckpoint\": false}";
        // JSON allows no comma after the last element, so the final segment gets a bare line
        // break.
        text += i + 1 < segments ? ",\n" : "\n";
    }
    return text + "]}\n";
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string text = LevelText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    // Reported as bytes per second, which can be compared with the two benchmarks below.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParse)->Arg(200);

void BM_ContentDocumentParse(benchmark::State& state) {
    const std::string text = LevelText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Engine::ContentDocument::Parse(text, "Level05.json"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ContentDocumentParse)->Arg(200);

// Times the position scan alone, to show how much of a full Parse it accounts for.
void BM_PositionIndex(benchmark::State& state) {
    const std::string text = LevelText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Engine::ScanValueStarts(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PositionIndex)->Arg(200);

struct Level {
    size_t segments = 0;
};

void BM_CachedLoad(benchmark::State& state) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is completely written
    // before anything loads it.
    std::ofstream(dir / "Level05.json") << LevelText(200);
    TestWorld tw;
    Engine::Resources::SetContentRoot(dir.path);
    // Keeps just the segment count, 200 here, so building the object adds little to the first
    // load.
    Engine::Resources::RegisterLoader<Level>([](const Engine::ContentNode& node) {
        return std::make_shared<Level>(Level{node["segments"].size()});
    });
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Resources::Load<Level>("Level05"));
}
BENCHMARK(BM_CachedLoad);

}  // namespace

BENCHMARK_MAIN();
