// The performance goals in one run: each figure beside its limit, with its
// ratio and PASS or FAIL. Headless figures are measured here, in this
// process, through the game's own scenes and the autopilot; the fixed step
// and the level build come from the Google Benchmark programs next to this
// one (run with JSON output); the windowed figures from the game's binary
// under Xvfb with --frame-stats. bench/README.md says how each is measured.
//
//   bench_goals [--levels N] [--skip-windowed] [--windowed-seconds S]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/shell/Autopilot.h"
#include "game/shell/BootScene.h"
#include "game/shell/RaceScene.h"
#include "sdk/clients/ServiceClients.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using Wall = std::chrono::steady_clock;

namespace {

constexpr double kFrame = 1.0 / 60.0;

double Seconds(Wall::duration d) { return std::chrono::duration<double>(d).count(); }

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One line of the table.
struct Goal {
    std::string figure;
    double value = 0.0;
    double limit = 0.0;
    std::string unit;
    bool measured = true;
};
std::vector<Goal> g_goals;

void Add(std::string figure, double value, double limit, std::string unit) {
    g_goals.push_back({std::move(figure), value, limit, std::move(unit), true});
}
void Missing(std::string figure, double limit, std::string unit) {
    g_goals.push_back({std::move(figure), 0.0, limit, std::move(unit), false});
}

// The booted game with its services (the event log in a temporary folder)
// and the autopilot at the controls, as a headless session plays it.
class Session {
public:
    explicit Session(int level) {
        QuillmoorSDK::ServiceClients::InstallLocal(_dir.path.string());
        Engine::Random::InitState(7);
        UserData::SetCurrentLevel(level);
        RegisterGameScenes(_tw.world);
        _tw.world.LoadScene(0);
        Engine::GameObject* pilotObject = Engine::GameObject::Create("Autopilot");
        Engine::DontDestroyOnLoad(pilotObject);
        _pilot = pilotObject->AddComponent<Autopilot>();
        _pilot->OnLevelDone = [this](const RaceRecord&) {
            ++_done;
            if (onLevelDone) onLevelDone();
        };
    }

    // Plays up to the next level's end; with `ticks`, each frame's CPU time
    // goes there (CPU rather than wall time: other work on the machine does
    // not count against the game). Without, no clock is read.
    bool PlayOne(std::vector<double>* ticks = nullptr) {
        const int before = _done;
        const int maxFrames = static_cast<int>((_pilot->maxRaceSeconds + 120.0) / kFrame);
        for (int frame = 0; _done == before; ++frame) {
            if (frame > maxFrames) return false;
            if (!ticks) {
                _tw.Frame(kFrame);
                continue;
            }
            const double start = ThreadCpuSeconds();
            _tw.Frame(kFrame);
            ticks->push_back(ThreadCpuSeconds() - start);
        }
        return true;
    }
    double BulletSeconds() { return _tw.world.GetSystem<Engine::PhysicsWorld>().BulletSeconds(); }

    std::function<void()> onLevelDone;

private:
    TempDir _dir;
    TestWorld _tw;  // a fresh player on a test device
    Autopilot* _pilot = nullptr;
    int _done = 0;
};

// Whole levels (the race, its screens and ads, the next load) against the
// time Bullet itself spent stepping the same race; and every frame's time.
void WholeLevels(std::vector<double>& ticks) {
    for (int level : {1, 30, 60}) {
        Session session(level);
        session.onLevelDone = [level] {
            UserData::SetCurrentLevel(level);  // the same map again, as the restart button does
            if (RaceManager* race = RaceManager::Instance()) race->LoadLevel();
        };
        if (!session.PlayOne()) {
            Missing("whole level " + std::to_string(level) + " / Bullet's own step", 1.5, "x");
            continue;
        }
        // The ticks are timed in plays of their own: reading the thread's CPU
        // clock is a system call (about 0.4 us here), and two a frame inside
        // the whole level's time would count the bench against the game.
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            const double bulletBefore = session.BulletSeconds();
            const auto start = Wall::now();
            if (!session.PlayOne()) break;
            const double whole = Seconds(Wall::now() - start);
            const double bullet = session.BulletSeconds() - bulletBefore;
            if (bullet > 0.0) best = std::min(best, whole / bullet);
        }
        for (int run = 0; run < 5; ++run)
            if (!session.PlayOne(&ticks)) break;
        Add("whole level " + std::to_string(level) + " / Bullet's own step", best, 1.5, "x");
    }
}

// A long session from level 1: memory after level 50 and at the end, and
// the time per level early and late.
void LongSession(int levels) {
    Session session(1);
    std::vector<long> rss;
    std::vector<double> perLevel;
    for (int level = 1; level <= levels; ++level) {
        const auto start = Wall::now();
        if (!session.PlayOne()) break;
        perLevel.push_back(Seconds(Wall::now() - start));
        rss.push_back(Engine::ProcessMemory::ResidentKb());
    }
    const std::string name = std::to_string(levels) + "-level session";
    if (static_cast<int>(rss.size()) < levels || levels < 100) {
        Missing(name + ": RSS growth after level 50", 2.0, "MB");
        Missing(name + ": last 50 levels' time / levels 51-100", 1.2, "x");
        return;
    }
    Add(name + ": RSS growth after level 50", static_cast<double>(rss.back() - rss[49]) / 1024.0, 2.0, "MB");
    auto mean = [&](size_t from, size_t to) {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) sum += perLevel[i];
        return sum / static_cast<double>(to - from);
    };
    Add(name + ": last 50 levels' time / levels 51-100",
        mean(perLevel.size() - 50, perLevel.size()) / mean(50, 100), 1.2, "x");
}

// Runs a benchmark program of this folder with JSON output.
nlohmann::json RunBenchmark(const fs::path& dir, const std::string& program, const std::string& filter) {
    const std::string command = (dir / program).string() +
                                " --benchmark_format=json --benchmark_min_time=0.5" +
                                " --benchmark_filter='" + filter + "' 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        pclose(pipe);
    }
    return nlohmann::json::parse(output, nullptr, false);
}

double RealTime(const nlohmann::json& report, const std::string& name) {
    if (report.is_discarded()) return 0.0;
    for (const auto& b : report["benchmarks"])
        if (b.value("name", "") == name) return b.value("real_time", 0.0);
    return 0.0;
}

void FixedStepAndBuild(const fs::path& dir) {
    const nlohmann::json physics = RunBenchmark(dir, "bench_physics", "BM_BareBulletStep|BM_EngineStep");
    const double bare = RealTime(physics, "BM_BareBulletStep"), engine = RealTime(physics, "BM_EngineStep");
    if (bare > 0.0 && engine > 0.0)
        Add("fixed step / bare Bullet step", engine / bare, 1.2, "x");
    else
        Missing("fixed step / bare Bullet step", 1.2, "x");

    const nlohmann::json levels =
        RunBenchmark(dir, "bench_level_loop", "BM_BuildLevelTrack|BM_ParseLevelFile");
    for (const char* level : {"1", "30", "60"}) {
        const double build = RealTime(levels, std::string("BM_BuildLevelTrack/") + level);
        const double parse = RealTime(levels, std::string("BM_ParseLevelFile/") + level);
        const std::string name = std::string("level ") + level + " track build / parse";
        // Both in the programs' own units: ms for the build, us for the parse.
        if (build > 0.0 && parse > 0.0)
            Add(name, build * 1000.0 / parse, 2.0, "x");
        else
            Missing(name, 2.0, "x");
    }
}

// The game in a window at 540x960 under Xvfb, the software renderer pinned
// to two cores, the autopilot playing: frame p99 (CPU and present), the
// first frame and the peak memory.
void Windowed(const fs::path& binary, double seconds) {
    TempDir dir;
    const fs::path stats = dir.path / "frames.txt";
    const std::string command = "LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s '-screen 0 540x960x24' " +
                                binary.string() + " --data-dir " + (dir.path / "data").string() +
                                " --seed 7 --autoplay --quit-after " + std::to_string(seconds) +
                                " --frame-stats " + stats.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(stats);
    std::vector<double> frames, racing, results;
    double firstFrame = 0.0, peakRss = 0.0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        if (line.rfind("# first_frame_ms", 0) == 0) {
            std::string key;
            fields >> key >> key >> firstFrame;
        } else if (line.rfind("# peak_rss_kb", 0) == 0) {
            std::string key;
            fields >> key >> key >> peakRss;
        } else if (!line.empty() && line[0] != '#') {
            int frame = 0;
            double game = 0.0, tick = 0.0, draw = 0.0, present = 0.0;
            std::string screen;
            fields >> frame >> game >> tick >> draw >> present >> screen;
            if (game <= 5.0) continue;  // the splash and the boot
            frames.push_back(tick + draw + present);
            if (screen == "race") racing.push_back(frames.back());
            if (screen == "results") results.push_back(frames.back());
        }
    }
    if (status != 0 || frames.empty()) {
        Missing("windowed frame p99 (540x960, 2 cores)", 8.0, "ms");
        Missing("windowed frame p99 racing", 8.0, "ms");
        Missing("windowed frame p99 results", 8.0, "ms");
        Missing("windowed first frame", 300.0, "ms");
        Missing("windowed peak RSS", 120.0, "MB");
        return;
    }
    Add("windowed frame p99 (540x960, 2 cores)", Percentile(frames, 0.99), 8.0, "ms");
    for (const auto& [name, screen] :
         {std::pair{"windowed frame p99 racing", &racing}, {"windowed frame p99 results", &results}})
        if (screen->empty())
            Missing(name, 8.0, "ms");
        else
            Add(name, Percentile(*screen, 0.99), 8.0, "ms");
    Add("windowed first frame", firstFrame, 300.0, "ms");
    Add("windowed peak RSS", peakRss / 1024.0, 120.0, "MB");
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 1000;
    bool windowed = true;
    double windowedSeconds = 60.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--levels" && i + 1 < argc)
            levels = std::atoi(argv[++i]);
        else if (arg == "--skip-windowed")
            windowed = false;
        else if (arg == "--windowed-seconds" && i + 1 < argc)
            windowedSeconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--levels N] [--skip-windowed] [--windowed-seconds S]\n",
                         argv[0]);
            return 2;
        }
    }
    const fs::path dir = fs::canonical("/proc/self/exe").parent_path();

    std::vector<double> ticks;
    WholeLevels(ticks);
    Add("game tick p99 (headless, level switches included)", Percentile(ticks, 0.99) * 1000.0, 0.25, "ms");
    Add("game tick max", ticks.empty() ? 0.0 : *std::max_element(ticks.begin(), ticks.end()) * 1000.0, 1.0,
        "ms");
    FixedStepAndBuild(dir);
    if (windowed) Windowed(dir.parent_path() / "formdash", windowedSeconds);
    LongSession(levels);

    bool allPass = true;
    std::printf("\n%-52s %10s %8s %7s  %s\n", "figure", "value", "limit", "ratio", "result");
    for (const Goal& g : g_goals) {
        const bool pass = g.measured && g.value <= g.limit;
        allPass &= pass;
        if (!g.measured) {
            std::printf("%-52s %10s %6.2f%-2s %7s  %s\n", g.figure.c_str(), "-", g.limit, g.unit.c_str(), "-",
                        "FAIL (not measured)");
            continue;
        }
        std::printf("%-52s %8.3f%-2s %6.2f%-2s %7.2f  %s\n", g.figure.c_str(), g.value, g.unit.c_str(),
                    g.limit, g.unit.c_str(), g.value / g.limit, pass ? "PASS" : "FAIL");
    }
    std::printf("%s\n", allPass ? "all goals met" : "some goals not met");
    return allPass ? 0 : 1;
}
