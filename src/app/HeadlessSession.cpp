/*
 * Plays a number of levels without a window and reports each one. An autopilot added to the booted
 * world does the playing, while a loop advances the stepped clock and ticks the world one frame at
 * a time. The pilot's callback writes each finished level to the report and raises the count that
 * ends the loop. A level that does not load, a lasting lack of network or too many frames end it
 * early, each with its own exit code.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/Boot.h"
#include "app/Loops.h"
#include "app/SessionReport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/race/IAnimal.h"
#include "game/race/ModelDataSO.h"
#include "game/race/PlayerController.h"
#include "game/screens/ConnectionView.h"
#include "game/screens/UIManager.h"
#include "game/shell/Autopilot.h"

namespace App {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// At 60 frames a game second this redraws the view every 0.1 s of game time.
constexpr int kLiveViewEveryFrames = 6;
// Seconds the connection popup may keep coming back, answered with its retry
// button, while the device stays offline, before the session gives up.
constexpr double kOfflineSeconds = 10.0;

// Gives "-" when there is no racer, no current model or no statistics, so a lane can be drawn
// before its form is known.
std::string FormName(PlayerController* racer) {
    if (!racer || !racer->CurrentModel()) return "-";
    ModelDataPtr stats = racer->CurrentModel()->ModelStats();
    return stats ? Configs::ToString(stats->Type()) : "-";
}

std::vector<LiveView::Lane> Lanes() {
    std::vector<LiveView::Lane> lanes;
    RaceManager* race = RaceManager::Instance();
    if (!race) return lanes;
    for (size_t i = 0; i < race->_playerController.size(); ++i) {
        PlayerController* racer = race->_playerController[i].Get();
        // An empty slot is skipped but still counts in the index, so "you" is only ever the racer
        // in slot 0.
        if (!racer) continue;
        LiveView::Lane lane;
        lane.name = i == 0 ? "you" : racer->PlayerName();
        lane.form = FormName(racer);
        const float length = race->MapLength();
        // The share of the map covered along z: 150 on a map of length 200 gives 0.75. A length of
        // 0 gives 0 instead of a division by zero, and the clamp holds racers behind the start or
        // past the finish within 0 to 1.
        lane.progress =
            length > 0.0f ? std::clamp(racer->transform()->position().z / length, 0.0f, 1.0f) : 0.0f;
        lane.finished = racer->IsFinishedRace();
        lanes.push_back(lane);
    }
    return lanes;
}

// The game asks for a connection the device does not have.
bool AsksForConnection() {
    UIManager* ui = UIManager::Instance();
    ConnectionView* popup = ui ? ui->ConnectionView() : nullptr;
    return popup && popup->gameObject()->activeInHierarchy() &&
           Engine::Platform::Get().internetReachability() == Engine::NetworkReachability::NotReachable;
}

}  // namespace

int RunHeadlessSession(const AppOptions& options, const BootFunction& boot) {
    // The world and the loop share this clock, so game time moves only when PlaySession advances
    // it.
    auto clock = std::make_shared<Engine::SteppedClock>();
    Engine::World world(clock);
    boot(world, options);
    return PlaySession(world, *clock, options, stdout);
}

int PlaySession(Engine::World& world, Engine::SteppedClock& clock, const AppOptions& options,
                std::FILE* out) {
    Engine::GameObject* pilotObject = Engine::GameObject::Create("Autopilot");
    Engine::DontDestroyOnLoad(pilotObject);
    auto* pilot = pilotObject->AddComponent<Autopilot>();
    pilot->skill = options.autopilot == "novice" ? Autopilot::Skill::Novice : Autopilot::Skill::Skilled;

    SessionReport report(options.report == "json" ? ReportFormat::Json : ReportFormat::Text, out);
    // The view is drawn only for a text report going to a terminal, which keeps it out of JSON and
    // redirected output.
    const bool live = options.report != "json" && isatty(fileno(out));
    LiveView view(out);
    int done = 0;
    pilot->OnLevelDone = [&](const RaceRecord& r) {
        // The view is cleared first so that the level's line does not land in the middle of it.
        if (live) view.Clear();
        report.Level({r.level, r.mapId, r.rank, r.raceTime, r.switches, r.coinsBefore, r.coinsAfter,
                      r.zooVisits, r.zooFeeds, r.zooLevels});
        ++done;
    };

    report.Header();
    const std::clock_t cpuStart = std::clock();
    // Generous: every level may take its whole race time plus its screens.
    const long long maxFrames = static_cast<long long>(options.levels) *
                                static_cast<long long>((pilot->maxRaceSeconds + 120.0) / kFrame);
    // Counted in 64 bits: with a race limit of 180 s a level may take about 18,000 frames, and a
    // million levels would overflow an int.
    long long frame = 0;
    bool stalled = false;
    bool offline = false;
    // Negative while no offline spell is being timed.
    double offlineSince = -1.0;
    while (done < options.levels) {
        clock.Advance(kFrame);
        world.Tick();
        ++frame;
        if (live && frame % kLiveViewEveryFrames == 0) {
            RaceManager* race = RaceManager::Instance();
            view.Draw(done, options.levels, race ? race->LoadedLevel() : 0, Lanes(),
                      race ? race->RaceTime() : 0.0);
        }
        // A level that does not load is a broken build of the content: a
        // session reports it at once instead of racing on a stand-in map.
        if (RaceManager* race = RaceManager::Instance(); race && !race->LevelLoadError().empty()) {
            if (live) view.Clear();
            // The error itself was logged once, where the level was read.
            std::fprintf(stderr, "Form Dash: the session stops: level %d does not load\n",
                         race->LoadedLevel());
            return SESSION_BROKEN_LEVEL;
        }
        if (AsksForConnection()) {
            // Only the first sighting starts the timer. With the popup first seen at 42 s, the
            // session gives up at the first frame from 52 s on that still shows it.
            if (offlineSince < 0.0) offlineSince = clock.Now();
            if (clock.Now() - offlineSince >= kOfflineSeconds) {
                offline = true;
                break;
            }
        } else if (Engine::Platform::Get().internetReachability() !=
                   Engine::NetworkReachability::NotReachable) {
            // Only a network that is back resets the timer. A popup that closes on retry while the
            // device is still offline leaves it running, or the retries would restart the wait for
            // good.
            offlineSince = -1.0;
        }
        if (frame > maxFrames) {
            stalled = true;
            break;
        }
    }
    // Sent while the world is still alive, so that what the game saves on losing focus is kept,
    // whether the session was completed, offline or stalled.
    QuitGame(world);
    if (live) view.Clear();
    // Processor time used since just before the loop, not game time.
    report.Summary(static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC, true);
    const std::string played =
        std::to_string(done) + " of " + std::to_string(options.levels) + " levels were played";
    if (offline) {
        Engine::Log::Error(
            "The session ends: the game needs an internet connection (\"require_connection\") and "
            "the device is offline; " +
            played);
        return SESSION_NEEDS_NETWORK;
    }
    if (stalled) {
        Engine::Log::Error("The session stalled: " + played);
        return SESSION_STALLED;
    }
    return SESSION_PLAYED;
}

}  // namespace App
