#include <memory>

#include "app/Loops.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/window/FrameStats.h"
#include "engine/window/Window.h"

namespace App {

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

    auto clock = std::make_shared<Engine::SystemClock>();
    Engine::World world(clock);
    auto& audio = world.GetSystem<Engine::AudioSystem>();
    audio.OpenDevice();  // without a sound card: silent, one warning
    boot(world, options);

    Engine::FrameLimiter limiter(*clock, 60);
    Engine::FrameStats frameStats;
    bool screenshotPending = !options.screenshotFile.empty();
    double lastFrame = clock->Now();
    int exitCode = 0;
    while (window->PollEvents(world)) {
        audio.SetSuspended(window->IsMinimised());  // sound stops with the game in the background
        if (window->IsMinimised()) {
            // In the background the game is suspended, as on a phone.
            window->WaitForEvent(0.1);
            continue;
        }
        world.Tick();
        const double gameTime = world.time().unscaledTime;
        renderer->SetOverlayText(window->IsOverlayVisible() ? frameStats.OverlayText() : std::string());
        renderer->Render(world, window->drawableSize());
        if (screenshotPending && gameTime >= options.screenshotAt) {
            screenshotPending = false;
            Engine::PixelImage image;
            if (renderer->ReadPixels(image) && Engine::WritePng(image, options.screenshotFile))
                Engine::Log::Info("Screenshot written to " + options.screenshotFile);
            else
                exitCode = 1;
        }
        window->Present();
        const int target = Engine::Platform::Get().targetFrameRate();
        limiter.SetRate(target > 0 && target < 60 ? target : 60);
        limiter.Wait();
        const double now = clock->Now();
        frameStats.Add(now - lastFrame, renderer->stats());
        lastFrame = now;
        if (options.quitAfter && gameTime >= *options.quitAfter) break;
    }
    if (screenshotPending) {
        Engine::Log::Error("Screenshot '" + options.screenshotFile + "' not taken: the game ended first");
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace App
