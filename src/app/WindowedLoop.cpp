#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Boot.h"
#include "app/Loops.h"
#include "app/SessionMoments.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/window/FrameStats.h"
#include "engine/window/Window.h"

namespace App {

namespace {

constexpr double kSteppedFrame = 1.0 / 60.0;

// Hands the heap's free pages back to the system about once a second when
// much of it is free. glibc gives back only the free top of the heap; the
// software GL driver's shader compiles and the rasteriser's per-frame bins
// leave free runs below blocks that stay (4-6 MB in a level's race), which
// stay resident until reused. A trim takes 0.05-0.8 ms.
void TrimHeap(int frameNumber) {
#ifdef __GLIBC__
    constexpr int kEveryFrames = 60;
    constexpr size_t kFreeBytes = 2 << 20;
    if (frameNumber % kEveryFrames == 0 && mallinfo2().fordblks >= kFreeBytes) malloc_trim(0);
#else
    (void)frameNumber;
#endif
}

// One screenshot still to take.
struct PendingShot {
    double at = 0.0;  // game seconds (unscaled)
    std::string file;
};

// The screenshots the options ask for, earliest first. A single one goes to
// the file as named; several carry their times in their names.
std::vector<PendingShot> PlannedShots(const AppOptions& options) {
    std::vector<PendingShot> shots;
    if (options.screenshotFile.empty() || options.screenshotMoments) return shots;
    std::vector<double> times = options.screenshotAt;
    if (times.empty()) times.push_back(0.0);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    const std::filesystem::path file(options.screenshotFile);
    for (double at : times) {
        if (times.size() == 1) {
            shots.push_back({at, options.screenshotFile});
            continue;
        }
        std::ostringstream name;
        name << file.stem().string() << '-' << at << 's' << file.extension().string();
        shots.push_back({at, (file.parent_path() / name.str()).string()});
    }
    return shots;
}

// shot.png's picture of the n-th moment: shot-03-race-start.png.
std::string MomentFile(const std::string& file, int number, const std::string& label) {
    const std::filesystem::path path(file);
    std::ostringstream name;
    name << path.stem().string() << '-' << (number < 10 ? "0" : "") << number << '-';
    for (char c : label) name << (std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
    name << path.extension().string();
    return (path.parent_path() / name.str()).string();
}

bool WriteShot(Engine::GlRenderer& renderer, const std::string& file) {
    Engine::PixelImage image;
    if (renderer.ReadPixels(image) && Engine::WritePng(image, file)) {
        Engine::Log::Info("Screenshot written to " + file);
        return true;
    }
    Engine::Log::Error("Screenshot '" + file + "' could not be written");
    return false;
}

// Per-frame timings for the benchmarks: the world's tick and the drawing
// (CPU work of the frame), then the present, in milliseconds; the first
// frame's time from the process start and the peak memory at the end.
class FrameStatsFile {
public:
    explicit FrameStatsFile(const std::string& file) {
        if (file.empty()) return;
        _out.open(file);
        if (!_out)
            Engine::Log::Error("Frame stats '" + file + "' cannot be written");
        else
            _out << "# frame game_s tick_ms draw_ms present_ms screen\n";
    }
    ~FrameStatsFile() {
        if (_out) _out << "# peak_rss_kb " << Engine::ProcessMemory::PeakResidentKb() << "\n";
    }
    void Add(int frame, double gameTime, double tick, double draw, double present) {
        if (!_out) return;
        if (frame == 0) _out << "# first_frame_ms " << SinceProcessStart() * 1000.0 << "\n";
        _out << frame << ' ' << gameTime << ' ' << tick * 1000.0 << ' ' << draw * 1000.0 << ' '
             << present * 1000.0 << ' ' << SessionMoments::Screen() << '\n';
    }

private:
    // Seconds since the kernel started this process.
    static double SinceProcessStart() {
        std::ifstream stat("/proc/self/stat");
        std::string field;
        for (int i = 0; i < 22 && stat >> field; ++i) {
        }  // the 22nd field: start time in clock ticks
        std::ifstream uptime("/proc/uptime");
        double up = 0.0;
        uptime >> up;
        return up - std::stod(field.empty() ? "0" : field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ofstream _out;
};

}  // namespace

int RunWindowed(std::unique_ptr<Engine::Window> window, const AppOptions& options, const BootFunction& boot) {
    std::string error;
    auto renderer = Engine::GlRenderer::Create(error);
    if (!renderer) {
        Engine::Log::Error("Form Dash: cannot draw in the window: " + error);
        return 1;
    }
    Engine::Log::Info("Window open: OpenGL " + window->glDescription());
    // Pictures of 3D objects (form previews) are drawn while the game boots.
    Engine::SpriteAtlas::SetRenderer(renderer.get());
    struct ForgetRenderer {
        ~ForgetRenderer() { Engine::SpriteAtlas::SetRenderer(nullptr); }
    } forgetRenderer;

    // The frame pace and its statistics follow real time; the game's own time
    // does too, unless a stepped clock was asked for: then every frame is
    // exactly 1/60 s of game time, however long it took to draw, so a run
    // under load shows the same moments at the same game times.
    auto clock = std::make_shared<Engine::SystemClock>();
    auto steppedClock = options.steppedClock ? std::make_shared<Engine::SteppedClock>() : nullptr;
    Engine::World world(steppedClock ? std::shared_ptr<Engine::IClock>(steppedClock) : clock);
    window->Show(world);
    auto& audio = world.GetSystem<Engine::AudioSystem>();
    audio.OpenDevice();  // without a sound card: silent, one warning
    boot(world, options);

    Engine::FrameLimiter limiter(*clock, 60);
    Engine::FrameStats frameStats;
    const std::vector<PendingShot> shots = PlannedShots(options);
    size_t nextShot = 0;
    SessionMoments moments;
    double lastFrame = clock->Now();
    int exitCode = 0;
    FrameStatsFile statsFile(options.frameStatsFile);
    int frameNumber = 0;
    using Wall = std::chrono::steady_clock;
    auto seconds = [](Wall::duration d) { return std::chrono::duration<double>(d).count(); };
    while (window->PollEvents(world)) {
        audio.SetSuspended(window->IsMinimised());  // sound stops with the game in the background
        if (window->IsMinimised()) {
            // In the background the game is suspended, as on a phone.
            window->WaitForEvent(0.1);
            continue;
        }
        if (steppedClock) steppedClock->Advance(kSteppedFrame);
        const auto tickStart = Wall::now();
        world.Tick();
        const auto drawStart = Wall::now();
        const double gameTime = world.time().unscaledTime;
        renderer->SetOverlayText(window->IsOverlayVisible() ? frameStats.OverlayText() : std::string());
        const glm::ivec4 frame = window->gameFrame();
        renderer->SetFrame({frame.x, frame.y}, window->drawableSize());
        renderer->Render(world, {frame.z, frame.w});
        TrimHeap(frameNumber);
        if (nextShot < shots.size() && gameTime >= shots[nextShot].at) {
            // Times that fell within one frame share its picture.
            Engine::PixelImage image;
            const bool read = renderer->ReadPixels(image);
            for (; nextShot < shots.size() && gameTime >= shots[nextShot].at; ++nextShot) {
                const std::string& file = shots[nextShot].file;
                if (read && Engine::WritePng(image, file)) {
                    Engine::Log::Info("Screenshot written to " + file);
                } else {
                    Engine::Log::Error("Screenshot '" + file + "' could not be written");
                    exitCode = 1;
                }
            }
        }
        if (options.screenshotMoments) {
            const std::string moment = moments.Next(gameTime);
            if (!moment.empty() &&
                !WriteShot(*renderer, MomentFile(options.screenshotFile, moments.count(), moment)))
                exitCode = 1;
            if (moments.count() >= SessionMoments::MAX_MOMENTS) break;
        }
        const auto presentStart = Wall::now();
        window->Present();
        const auto presentEnd = Wall::now();
        statsFile.Add(frameNumber++, gameTime, seconds(drawStart - tickStart),
                      seconds(presentStart - drawStart), seconds(presentEnd - presentStart));
        const int target = Engine::Platform::Get().targetFrameRate();
        limiter.SetRate(target > 0 && target < 60 ? target : 60);
        limiter.Wait();
        const double now = clock->Now();
        frameStats.Add(now - lastFrame, renderer->stats());
        lastFrame = now;
        if (options.quitAfter && gameTime >= *options.quitAfter) break;
    }
    QuitGame(world);
    for (; nextShot < shots.size(); ++nextShot) {
        Engine::Log::Error("Screenshot '" + shots[nextShot].file + "' not taken: the game ended first");
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace App
