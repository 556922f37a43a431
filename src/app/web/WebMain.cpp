// The browser build's entry: the same game as the desktop window, on the
// page's canvas, driven by the browser's animation frames.
//
// The page's address may ask for `?autoplay` (the autopilot plays, a demo),
// `?seed=N` and `?verbose` (development log lines in the console).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "app/web/PageState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/prefs/BrowserPreferenceStore.h"
#include "engine/prefs/web/LocalStorage.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/window/FrameStats.h"
#include "engine/window/Window.h"
#include "sdk/clients/ServiceClients.h"

// clang-format off
// The value of a query parameter of the page's address; null when absent.
EM_JS(char*, formdash_query_parameter, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});
// clang-format on

// In page_library.js.
extern "C" void formdash_mark_first_frame();

namespace {

std::optional<std::string> QueryParameter(const char* name) {
    char* value = formdash_query_parameter(name);
    if (!value) return std::nullopt;
    std::string text(value);
    std::free(value);
    return text;
}

struct WebGame {
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::GlRenderer> renderer;
    std::shared_ptr<Engine::SystemClock> clock;
    std::unique_ptr<Engine::World> world;
    Engine::FrameStats frameStats;
    double lastFrame = 0.0;
    long long frames = 0;
};

WebGame* g_game = nullptr;

// The saved progress in the page's storage, the device, the local services,
// bound to the game's world (the current one).
void SetUpServices() {
    uint64_t seed = 1;
    if (auto text = QueryParameter("seed")) seed = std::strtoull(text->c_str(), nullptr, 10);
    Engine::Random::InitState(seed);
    std::shared_ptr<Engine::IPageStorage> storage = Engine::OpenLocalStorage();
    if (storage) {
        Engine::PlayerPrefs::SetStore(std::make_shared<Engine::BrowserPreferenceStore>(storage));
    } else {
        Engine::Log::Warning(
            "this browser keeps no local storage; progress and settings last for this visit only");
        Engine::PlayerPrefs::SetStore(std::make_shared<Engine::MemoryPreferenceStore>());
    }
    Engine::Platform::Set(std::make_shared<Engine::WebPlatform>(storage));
    QuillmoorSDK::ServiceClients::InstallLocal("");
}

void Frame() {
    WebGame& game = *g_game;
    game.window->FitToPage();
    if (!game.window->PollEvents(*game.world)) return;
    auto& audio = game.world->GetSystem<Engine::AudioSystem>();
    audio.SetSuspended(game.window->IsMinimised());
    if (game.window->IsMinimised()) return;  // hidden page: the game is suspended
    // The browser calls at the display's rate (120 Hz on some phones); the
    // game runs at most at its target rate, 60 by default.
    const int target = Engine::Platform::Get().targetFrameRate();
    const double period = 1.0 / (target > 0 && target < 60 ? target : 60);
    const double now = game.clock->Now();
    if (game.frames > 0 && now - game.lastFrame < 0.75 * period) return;

    game.world->Tick();
    game.renderer->SetOverlayText(game.window->IsOverlayVisible() ? game.frameStats.OverlayText()
                                                                  : std::string());
    const glm::ivec4 frame = game.window->gameFrame();
    game.renderer->SetFrame({frame.x, frame.y}, game.window->drawableSize());
    game.renderer->Render(*game.world, {frame.z, frame.w});
    game.window->Present();
    if (game.frames++ == 0)
        formdash_mark_first_frame();
    else
        game.frameStats.Add(now - game.lastFrame, game.renderer->stats());
    game.lastFrame = now;
}

}  // namespace

// For the page's scripts: see PageState.h. The text stays valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* formdash_state() {
    static std::string text;
    text = g_game ? App::DescribePage(g_game->frameStats, g_game->frames) : "{}";
    return text.c_str();
}

int main() {
    Engine::Log::SetVerbose(QueryParameter("verbose").has_value());

    std::string error;
    auto window = Engine::Window::Open({}, error);
    if (!window) {
        Engine::Log::Error("Form Dash: cannot open the game's canvas: " + error);
        return 1;
    }
    auto renderer = Engine::GlRenderer::Create(error);
    if (!renderer) {
        Engine::Log::Error("Form Dash: cannot draw on the canvas (WebGL 2 is needed): " + error);
        return 1;
    }
    Engine::Log::Info("Canvas open: " + window->glDescription());
    Engine::SpriteAtlas::SetRenderer(renderer.get());

    g_game = new WebGame();  // lives as long as the page
    g_game->window = std::move(window);
    g_game->renderer = std::move(renderer);
    g_game->clock = std::make_shared<Engine::SystemClock>();
    g_game->world = std::make_unique<Engine::World>(g_game->clock);
    SetUpServices();
    g_game->window->Show(*g_game->world);
    // Browsers start sound muted until the first tap; SDL resumes it then.
    g_game->world->GetSystem<Engine::AudioSystem>().OpenDevice();
    App::AppOptions options;
    options.autoplay = QueryParameter("autoplay").has_value();
    App::BootGame(*g_game->world, options);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
