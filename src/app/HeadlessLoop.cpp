#include <memory>

#include "app/Boot.h"
#include "app/Loops.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Screen.h"

namespace App {

int RunHeadless(const AppOptions& options, const BootFunction& boot) {
    auto clock = std::make_shared<Engine::SteppedClock>();
    Engine::World world(clock);
    // The null renderer: the game asks for pictures and frames as it would
    // in the window, and nothing is drawn.
    Engine::NullRenderer renderer;
    Engine::SpriteAtlas::SetRenderer(&renderer);
    struct ForgetRenderer {
        ~ForgetRenderer() { Engine::SpriteAtlas::SetRenderer(nullptr); }
    } forgetRenderer;
    boot(world, options);
    if (!options.screenshotFile.empty())
        Engine::Log::Warning("Screenshot '" + options.screenshotFile +
                             "' not taken: there is no window to take it from");
    // Without a game that ends the run itself, a headless run lasts five
    // game seconds unless told otherwise.
    const double seconds = options.quitAfter.value_or(5.0);
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        clock->Advance(1.0 / 60.0);
        world.Tick();
        renderer.Render(world, {Engine::Screen::width(), Engine::Screen::height()});
    }
    QuitGame(world);
    return 0;
}

}  // namespace App
