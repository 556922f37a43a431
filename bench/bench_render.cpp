// Frame time of a scene like the race at 540x960 on the machine's GL (under
// Xvfb: Mesa's llvmpipe software renderer): a 60-segment track with
// decorations, three racers with shadows, confetti and the race UI. Reported
// per frame with the GPU finished (glFinish), split into scene drawing and UI
// drawing, with p50/p99/worst, draw calls, time to the first frame and peak
// memory. Without a display it re-runs itself under xvfb-run, or skips.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/internal/GlHeaders.h"
#include "engine/render/internal/RenderQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "support/TestWorld.h"
#include "support/XvfbRun.h"

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;
// The double-based duration keeps fractions, so a frame of 0.25 ms is not cut to zero.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kSegments = 60;
constexpr float kSegmentLength = 8.0f;

// Position and scale are local to `parent`, so every part of a racer follows when Step moves the
// racer's own transform. Each call makes a separate object with its own MeshRenderer and colour.
// The scene calls this 578 times: 60 grounds, 480 tree parts, 20 bars and 18 racer parts.
MeshRenderer* Add(Transform* parent, PrimitiveType type, glm::vec3 position, glm::vec3 scale,
                  glm::vec4 color) {
    auto* go = GameObject::Create("Part", parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->Setup(type, color);
    return r;
}

// The race as the renderer sees it: surfaces, decorations, racers, effects, UI.
struct RaceScene {
    // Constructed before the constructor body runs, so the world is there when the first object is
    // created. The raw pointers below refer to objects in it and are not deleted here.
    TestWorld tw;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    std::vector<Transform*> racers;
    Text* coins = nullptr;
    Image* progress = nullptr;

    RaceScene() {
        auto* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<Camera>();
        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        const glm::vec4 surfaces[] = {{0.35f, 0.7f, 0.3f, 1},
                                      {0.2f, 0.5f, 0.9f, 1},
                                      {0.95f, 0.95f, 1, 1},
                                      {0.9f, 0.8f, 0.5f, 1},
                                      {0.6f, 0.4f, 0.2f, 1}};
        for (int i = 0; i < kSegments; ++i) {
            auto* segment = GameObject::Create("Segment");
            segment->transform()->SetPosition({0, 0, i * kSegmentLength});
            // Centred half its height below zero, which puts the top face at y = 0, the height at
            // which the racers are placed.
            auto* ground = Add(segment->transform(), PrimitiveType::Cube, {0, -0.5f, 0},
                               {6, 1, kSegmentLength}, surfaces[i % 5]);
            // Index 1 is the blue colour in `surfaces`, so only segments 1, 6, 11 and so on get
            // the wave.
            if (i % 5 == 1) ground->material()->SetFloat("_Wave", 0.2f);
            for (int d = 0; d < 4; ++d) {  // trees beside the track
                // d = 0 to 3 gives z = -3, -1, 1 and 3, on alternating sides. The ground reaches 3
                // to each side, so trees at 4.5 stand off it. Each tree is a trunk and a cone,
                // which adds eight renderers per segment.
                const float side = d % 2 ? 4.5f : -4.5f;
                Add(segment->transform(), PrimitiveType::Cylinder, {side, 0.5f, d * 2.0f - 3},
                    {0.3f, 1, 0.3f}, {0.5f, 0.3f, 0.1f, 1});
                Add(segment->transform(), PrimitiveType::Cone, {side, 1.6f, d * 2.0f - 3}, {1.2f, 1.4f, 1.2f},
                    {0.1f, 0.5f, 0.2f, 1});
            }
            if (i % 3 == 2)
                Add(segment->transform(), PrimitiveType::Cube, {0, 0.5f, 2}, {4, 1, 0.4f},
                    {0.7f, 0.7f, 0.7f, 1});
        }
        for (int r = 0; r < 3; ++r) {
            auto* racer = GameObject::Create("Racer");
            racer->transform()->SetPosition({-1.5f + 1.5f * r, 0, 2});
            Add(racer->transform(), PrimitiveType::Capsule, {0, 0.6f, 0}, {0.6f, 1.0f, 1.2f},
                {0.6f, 0.4f, 0.3f, 1});
            Add(racer->transform(), PrimitiveType::Sphere, {0, 1.0f, 0.6f}, {0.5f, 0.5f, 0.5f},
                {0.6f, 0.4f, 0.3f, 1});
            for (int leg = 0; leg < 4; ++leg)
                Add(racer->transform(), PrimitiveType::Cylinder,
                    {leg % 2 ? 0.2f : -0.2f, 0.2f, leg < 2 ? 0.3f : -0.3f}, {0.12f, 0.4f, 0.12f},
                    {0.4f, 0.3f, 0.2f, 1});
            auto* shadow = racer->AddComponent<BlobShadow>();
            shadow->useRaycast = false;
            racers.push_back(racer->transform());
        }
        auto* confetti = GameObject::Create("Confetti");
        confetti->transform()->SetPosition({0, 2, 30});
        auto* particles = confetti->AddComponent<ParticleSystem>();
        particles->simulationSpace = ParticleSystem::SimulationSpace::World;
        particles->startSize = FloatRange(0.1f, 0.25f);
        particles->startSpeed = FloatRange(1.0f, 4.0f);
        // One long fixed lifetime, so the 200 particles emitted below are not dying off after the
        // first few frames.
        particles->startLifetime = FloatRange(30.0f);
        particles->colorPalette = {
            {1, 0.2f, 0.2f, 1}, {1, 0.9f, 0.2f, 1}, {0.2f, 0.6f, 1, 1}, {0.3f, 1, 0.4f, 1}};
        particles->Emit(200);

        auto* ui = GameObject::Create("Canvas", nullptr, true);
        canvas = ui->AddComponent<Canvas>();
        ui->AddComponent<CanvasScaler>();
        auto rounded = SpriteAtlas::CreateProcedural("Button", {128, 128}, "rounded(24)");
        auto circle = SpriteAtlas::CreateProcedural("Icon", {96, 96}, "circle");
        auto widget = [&](glm::vec2 at, glm::vec2 size) {
            auto* go = GameObject::Create("Widget", ui->transform(), true);
            // The calls below use the cast result directly, so the object must have been created
            // with a RectTransform. That is what the `true` passed to Create asks for.
            auto* rt = dynamic_cast<RectTransform*>(go->transform());
            rt->SetAnchoredPosition(at);
            rt->SetSizeDelta(size);
            return go;
        };
        progress = widget({0, 850}, {800, 40})->AddComponent<Image>();
        progress->type = Image::Type::Filled;
        progress->fillMethod = Image::FillMethod::Horizontal;
        for (int b = 0; b < 3; ++b) {  // the form buttons with their pictures
            auto* button = widget({-300.0f + 300 * b, -800}, {240, 240});
            auto* face = button->AddComponent<Image>();
            face->sprite = rounded;
            face->type = Image::Type::Sliced;
            // The three buttons share one sprite, so each pass sets the same border again. A
            // sliced image needs it to tell the fixed corners from the stretched middle.
            rounded->border = glm::vec4(30);
            auto* icon = GameObject::Create("Icon", button->transform(), true)->AddComponent<Image>();
            icon->sprite = circle;
            icon->color = {0.9f, 0.5f, 0.2f, 1};
        }
        coins = widget({350, 850}, {300, 80})->AddComponent<Text>();
        coins->fontSize = 60;
        for (int n = 0; n < 3; ++n) {  // name tags
            auto* tag = widget({-300.0f + 300 * n, 300}, {260, 60})->AddComponent<Text>();
            // One tag is in Chinese, as is the banner below, so the text load covers more than
            // Latin glyphs.
            tag->text = n == 0 ? "You" : n == 1 ? "速度" : "Bot 2";
            tag->fontSize = 40;
        }
        auto* banner = widget({0, 600}, {900, 120})->AddComponent<Text>();
        banner->text = "关卡 12";
        banner->fontSize = 90;
        banner->resizeTextForBestFit = true;
    }

    // Advances the race by one frame: racers run, the camera follows.
    void Step(int frame) {
        // Racers gain 0.15 units per frame and jump back after 480 - 40 = 440 units: frame 2933
        // gives z = 439.95 and frame 2934 gives 0.1. The 40 units held back keep track in front of
        // the camera, however many frames a benchmark runs.
        const float z = std::fmod(frame * 0.15f, kSegments * kSegmentLength - 40.0f);
        for (size_t r = 0; r < racers.size(); ++r) racers[r]->SetPosition({-1.5f + 1.5f * r, 0, z + r});
        camera->transform()->SetPosition({0, 5, z - 7});
        camera->transform()->SetEulerAngles({22, 0, 0});
        // The string changes once in 30 frames, from "1000" to "1001" at frame 30, while the
        // progress bar below changes every frame.
        coins->text = std::to_string(1000 + frame / 30);
        progress->SetFillAmount(z / (kSegments * kSegmentLength));
        // Runs after the moves above, so the components update with this frame's positions and
        // text.
        tw.Frame();
    }
};

// Members are destroyed in reverse order, so the renderer goes first, while its window still
// exists.
struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    double firstFrameMs = 0.0;
};

// Stays null unless main has drawn a first frame. The benchmarks that need GL test it and skip
// when it is null.
Gl* g_gl = nullptr;

// Sorts `ms` in place, so the caller loses the frame order. Percentiles are picked by index: 200
// frames give p50 = ms[100] and p99 = ms[198]. Up to 100 frames, p99 is the last element and so
// equals the worst.
void ReportFrames(benchmark::State& state, std::vector<double>& ms, double drawCalls) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["worst_ms"] = ms.back();
    state.counters["draws"] = drawCalls;
}

// `what`: 0 the whole frame, 1 the scene alone (UI off), 2 the UI alone (no 3D).
void RunFrames(benchmark::State& state, int what) {
    if (!g_gl) {
        state.SkipWithError("no display (and no xvfb-run)");
        return;
    }
    RaceScene scene;
    g_gl->window->Show(scene.tw.world);
    scene.canvas->gameObject()->SetActive(what != 1);
    if (what == 2)
        for (auto* r : scene.tw.world.FindObjectsOfType<MeshRenderer>()) r->SetEnabled(false);
    std::vector<double> ms;
    int frame = 0;
    double draws = 0, sceneCpu = 0, uiCpu = 0;
    for (auto _ : state) {
        scene.Step(frame++);
        // The clock starts after Step, so moving the scene is not counted, and stops before
        // Present, so showing the picture is not either.
        const auto start = Clock::now();
        g_gl->renderer->Render(scene.tw.world, g_gl->window->drawableSize());
        // GL may only queue the commands. Without this wait the time would cover issuing the frame
        // but not drawing it.
        glFinish();
        const double elapsed = Ms(Clock::now() - start);
        state.SetIterationTime(elapsed / 1000.0);
        ms.push_back(elapsed);
        // Overwritten each time, so the reported draw calls are those of the last frame, while the
        // two CPU times below are summed and averaged.
        draws = g_gl->renderer->stats().drawCalls;
        sceneCpu += g_gl->renderer->stats().sceneMilliseconds;
        uiCpu += g_gl->renderer->stats().uiMilliseconds;
        g_gl->window->Present();
    }
    // CPU time issuing the frame (collecting, laying out, uploading); the
    // rest of the frame time is the software rasteriser finishing.
    if (!ms.empty()) {
        state.counters["scene_cpu_ms"] = sceneCpu / ms.size();
        state.counters["ui_cpu_ms"] = uiCpu / ms.size();
    }
    ReportFrames(state, ms, draws);
    state.counters["instances"] = g_gl->renderer->stats().instances;
}

void BM_RaceFrame(benchmark::State& state) { RunFrames(state, 0); }
void BM_RaceSceneOnly(benchmark::State& state) { RunFrames(state, 1); }
void BM_RaceUiOnly(benchmark::State& state) { RunFrames(state, 2); }

// Collecting and sorting what the camera sees, on the CPU alone (no GL).
void BM_RaceQueueBuild(benchmark::State& state) {
    // Does not look at g_gl, so this benchmark still gives a result when the drawing ones skip.
    RaceScene scene;
    RenderQueue queue;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Step(frame++);
        state.ResumeTiming();
        queue.Build(scene.tw.world, *scene.camera, 540.0f / 960.0f);
        benchmark::DoNotOptimize(queue.instanceCount());
    }
    state.counters["instances"] = queue.instanceCount();
    state.counters["culled"] = queue.culledCount();
}

void BM_TimeToFirstFrame(benchmark::State& state) {
    // Nothing is drawn here: main measured the first frame once, and this hands the figure to the
    // report.
    for (auto _ : state) state.SetIterationTime(g_gl ? g_gl->firstFrameMs / 1000.0 : 0.0);
    if (!g_gl) state.SkipWithError("no display (and no xvfb-run)");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so it includes
    // main's first scene and whatever benchmarks ran earlier.
    state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
}

}  // namespace

BENCHMARK(BM_RaceQueueBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimeToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// The minimum of 2 s counts the time passed to SetIterationTime, not the simulation between
// frames. At 10 ms a frame that is about 200 frames, enough for p99 to differ from the worst.
BENCHMARK(BM_RaceFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RaceSceneOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RaceUiOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    if (!XvfbRun::HasDisplay()) {
        if (!std::getenv("FORMDASH_BENCH_NESTED") && XvfbRun::IsAvailable()) {
            setenv("FORMDASH_BENCH_NESTED", "1", 1);  // the nested run must not nest again
            std::string command = XvfbRun::SelfPath();
            for (int i = 1; i < argc; ++i) command += std::string(" '") + argv[i] + "'";
            // The nested process does all the work, and this one ends with the value Run returns.
            return XvfbRun::Run(command);
        }
        std::fprintf(stderr, "bench_render: no display and no xvfb-run; skipping\n");
    }
    // Lives until main returns, so g_gl may point to it during all the benchmarks.
    Gl gl;
    if (XvfbRun::HasDisplay()) {
        // From nothing to a drawn race frame: window, GL, shaders, the scene
        // built, the first frame finished.
        const auto start = Clock::now();
        std::string error;
        // Each step runs only if the one before succeeded. A failure of either leaves the renderer
        // null and ends in the message that prints `error`.
        gl.window = Window::Open({}, error);
        if (gl.window) gl.renderer = GlRenderer::Create(error);
        if (gl.renderer) {
            SpriteAtlas::SetRenderer(gl.renderer.get());
            // Local to this block, so it is gone before the benchmarks build their own scenes.
            RaceScene scene;
            gl.window->Show(scene.tw.world);
            scene.Step(0);
            gl.renderer->Render(scene.tw.world, gl.window->drawableSize());
            glFinish();
            gl.firstFrameMs = Ms(Clock::now() - start);
            // FORMDASH_BENCH_SHOT=file.png saves that frame, to look at the scene measured.
            if (const char* shot = std::getenv("FORMDASH_BENCH_SHOT")) {
                // Step 200 puts z at 200 * 0.15 = 30, where the confetti was emitted. The time has
                // already been taken, so the extra frame does not change it.
                scene.Step(200);
                gl.renderer->Render(scene.tw.world, gl.window->drawableSize());
                PixelImage image;
                if (gl.renderer->ReadPixels(image)) WritePng(image, shot);
            }
            std::fprintf(stderr, "bench_render: %s\n", gl.window->glDescription().c_str());
            // Set last, so a non-null pointer means that window and renderer both exist and have
            // drawn a frame.
            g_gl = &gl;
        } else {
            std::fprintf(stderr, "bench_render: %s; skipping\n", error.c_str());
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Clears the pointer before `gl` is destroyed on return, so the atlas does not keep the
    // address of a dead renderer.
    SpriteAtlas::SetRenderer(nullptr);
    return 0;
}
