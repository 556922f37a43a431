// The cost of loading a level: reading a level file, building a 60-segment
// track into scene objects (colliders, obstacles, visuals) and tearing it
// down again, and building the three form models of a racer.
#include <benchmark/benchmark.h>

#include "engine/resources/Resources.h"
#include "game/race/LevelBuilder.h"
#include "game/race/RaceContent.h"
#include "support/TestWorld.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// A long late-game track: 60 segments of every surface, walls, slopes and an
// obstacle row every fifth segment.
LevelTemplate LongTrack() {
    LevelTemplate level;
    level.name = "bench";
    level.forms = {ANIMAL_TYPE::HORSE, ANIMAL_TYPE::MONKEY, ANIMAL_TYPE::ELEPHANT};
    const SPEED_TYPE flats[] = {SPEED_TYPE::LAND, SPEED_TYPE::WATER, SPEED_TYPE::SNOW,
                                SPEED_TYPE::SAND, SPEED_TYPE::WOOD,  SPEED_TYPE::CLIFF};
    float height = 0.0f;
    // Twelve passes add 14 segments, because the climb pass (i % 12 == 6) and the slope pass (i %
    // 12 == 9) push two each. Four rounds, i = 0 to 47, give 56, and the single pushes of i = 48
    // to 51 bring the count to exactly 60. The size is tested only between passes, so a changed
    // pattern could end at 61.
    for (int i = 0; level.segments.size() < 60; ++i) {
        SegmentTemplate s;
        if (i % 12 == 6) {
            s.surface = SPEED_TYPE::CLIMB;
            s.height = height + 2.5f;
            level.segments.push_back(s);
            s = SegmentTemplate();
            s.surface = SPEED_TYPE::LAND;
            s.length = 6.0f;
            // The running height rises only here, after the climb is pushed, so the flats at i = 7
            // and 8 lie at 2.5 until the slope pass at i = 9 puts it back to 0.
            s.height = height = height + 2.5f;
        } else if (i % 12 == 9) {
            s.surface = SPEED_TYPE::SLOPE;
            s.length = 8.0f;
            s.height = height = 0.0f;
            level.segments.push_back(s);
            s = SegmentTemplate();
            s.surface = SPEED_TYPE::LAND;
            s.length = 4.0f;
        } else {
            s.surface = flats[i % 6];
            s.length = 6.0f;
        }
        s.height = height;
        // This counts passes, not segments. At i = 30 and 45, which push two segments, s is by now
        // the LAND piece, so the obstacle goes there; 3.0 is still below the 4.0 length of the
        // piece after a slope.
        if (i % 5 == 0 && s.surface != SPEED_TYPE::CLIMB && s.surface != SPEED_TYPE::SLOPE) {
            ObstacleTemplate o;
            o.at = 3.0f;
            o.suitable = {ANIMAL_TYPE::ELEPHANT};
            s.obstacles.push_back(o);
        }
        level.segments.push_back(s);
    }
    level.Validate();
    return level;
}

void BM_BuildAndDestroy60SegmentLevel(benchmark::State& state) {
    TestWorld tw;
    const LevelTemplate level = LongTrack();
    const Engine::Prefab prefab = LevelBuilder::MakePrefab(level);
    int64_t objects = 0;
    for (auto _ : state) {
        Engine::GameObject* root = Engine::Instantiate(prefab);
        objects = static_cast<int64_t>(root->GetComponentsInChildren<Engine::Transform>(true).size());
        Engine::Destroy(root);
        // A destroyed track goes at the end of a frame, so each iteration runs one; without it the
        // old tracks would pile up in the world.
        tw.Frame();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["segments"] = static_cast<double>(level.segments.size());
}
BENCHMARK(BM_BuildAndDestroy60SegmentLevel)->Unit(benchmark::kMillisecond);

void BM_ReadLevelFile(benchmark::State& state) {
    for (auto _ : state) {
        auto root = Engine::Resources::ReadContent("Prefabs/Levels/Level10");
        benchmark::DoNotOptimize(LevelTemplate::Read(*root, "Level10"));
    }
}
BENCHMARK(BM_ReadLevelFile)->Unit(benchmark::kMicrosecond);

void BM_BuildThreeFormModels(benchmark::State& state) {
    TestWorld tw;
    RaceContent::Register();
    const Engine::Prefab* forms[] = {Engine::Resources::LoadPrefab("Models/HORSE"),
                                     Engine::Resources::LoadPrefab("Models/MONKEY"),
                                     Engine::Resources::LoadPrefab("Models/EAGLE")};
    for (auto _ : state) {
        // One iteration builds all three, so the reported time is for the set. The prefabs were
        // looked up before the loop and do not count.
        for (const Engine::Prefab* form : forms) Engine::Destroy(Engine::Instantiate(*form));
        tw.Frame();
    }
}
BENCHMARK(BM_BuildThreeFormModels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
