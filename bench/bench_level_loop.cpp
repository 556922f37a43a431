// The level loop as a player meets it, headless on the stepped clock: a whole
// level (load, roll, race, results) played by the autopilot through the real
// controls, in races per CPU-second; the race director's level load of a real
// map in the race scene; and, next to it, the cost of parsing that map's
// level file alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelData.h"
#include "game/race/LevelTemplate.h"
#include "game/race/RaceContent.h"
#include "game/shell/Autopilot.h"
#include "game/shell/BootScene.h"
#include "game/shell/RaceScene.h"
#include "sdk/clients/ServiceClients.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Whole levels as a session plays them: the booted game with its services
// (the event log in a temporary folder), the autopilot at the controls. Each
// iteration is one level: its load, the roll, the race, the results with
// their ads, up to the next level's load; then the level is set back and
// reloaded, as the restart button does, so every iteration plays the same
// map. The first play (boot, consent, launch-ad wait, first-time prompts) is
// not timed.
void BM_WholeLevel(benchmark::State& state) {
    TempDir dir;
    TestWorld tw;  // a fresh player on a test device
    QuillmoorSDK::ServiceClients::InstallLocal(dir.path.string());
    Engine::Random::InitState(7);
    const int level = static_cast<int>(state.range(0));
    UserData::SetCurrentLevel(level);

    RegisterGameScenes(tw.world);
    tw.world.LoadScene(0);
    Engine::GameObject* pilotObject = Engine::GameObject::Create("Autopilot");
    Engine::DontDestroyOnLoad(pilotObject);
    auto* pilot = pilotObject->AddComponent<Autopilot>();
    int done = 0, wins = 0;
    double raceSeconds = 0.0;
    pilot->OnLevelDone = [&](const RaceRecord& record) {
        ++done;
        wins += record.rank == 1;
        raceSeconds += record.raceTime;
        UserData::SetCurrentLevel(level);
        if (RaceManager* race = RaceManager::Instance()) race->LoadLevel();
    };
    // A level's race, its screens and its ads take well under this.
    const auto playOne = [&] {
        const int before = done;
        for (int frame = 0; done == before; ++frame) {
            if (frame > static_cast<int>((pilot->maxRaceSeconds + 120.0) / kFrame)) return false;
            tw.Frame(kFrame);
        }
        return true;
    };
    if (!playOne()) {
        state.SkipWithError("the first level never ended");
        return;
    }
    done = wins = 0;
    raceSeconds = 0.0;
    for (auto _ : state)
        if (!playOne()) {
            state.SkipWithError("a level never ended");
            break;
        }
    state.SetItemsProcessed(done);                               // shown as races per CPU-second
    state.counters["race_s"] = done ? raceSeconds / done : 0.0;  // game seconds per race
    state.counters["wins"] = done ? static_cast<double>(wins) / done : 0.0;
    state.SetLabel(Utils::GetMapId(level));
}
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(30)->Arg(60)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The race director's LoadLevel in the race scene: the previous track torn
// down, the map instantiated, the forms' skins and models given to the three
// racers, the bots named, the roll opened. The level file itself is parsed
// once and cached, as in the game.
void BM_RaceManagerLoadLevel(benchmark::State& state) {
    TestWorld tw;  // a fresh player on a test device
    const int level = static_cast<int>(state.range(0));
    UserData::SetCurrentLevel(level);
    RegisterRaceScene(tw.world);
    tw.world.LoadScene(1);
    tw.Run(0.2, kFrame);
    RaceManager* race = RaceManager::Instance();
    if (!race) {
        state.SkipWithError("the race scene has no race director");
        return;
    }
    race->LoadLevel();
    tw.Frame(kFrame);
    for (auto _ : state) {
        race->LoadLevel();
        // The old track goes at the end of the frame, as it does in the game.
        tw.Frame(kFrame);
    }
    state.counters["length"] = race->MapLength();  // world units
    state.SetLabel(Utils::GetMapId(level));
}
BENCHMARK(BM_RaceManagerLoadLevel)->Arg(1)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// Building the same level's track (its segments, colliders, obstacles and
// visuals) from the parsed level and tearing it down at the frame's end, as
// a level load does; the forms are not part of it.
void BM_BuildLevelTrack(benchmark::State& state) {
    TestWorld tw;
    const std::string mapId = Utils::GetMapId(static_cast<int>(state.range(0)));
    auto root = Engine::Resources::ReadContent(RaceContent::LevelPath(mapId));
    const Engine::Prefab prefab = LevelBuilder::MakePrefab(LevelTemplate::Read(*root, mapId));
    for (auto _ : state) {
        Engine::Destroy(Engine::Instantiate(prefab));
        tw.Frame(kFrame);
    }
    state.SetLabel(mapId);
}
BENCHMARK(BM_BuildLevelTrack)->Arg(1)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// Parsing the same level file, without building anything.
void BM_ParseLevelFile(benchmark::State& state) {
    const std::string mapId = Utils::GetMapId(static_cast<int>(state.range(0)));
    const std::string path = RaceContent::LevelPath(mapId);
    for (auto _ : state) {
        auto root = Engine::Resources::ReadContent(path);
        benchmark::DoNotOptimize(LevelTemplate::Read(*root, mapId));
    }
    state.SetLabel(mapId);
}
BENCHMARK(BM_ParseLevelFile)->Arg(1)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
