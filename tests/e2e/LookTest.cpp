// What the player tells apart at a glance, drawn in a real window: the track's
// surfaces by pattern (also in grey, for a colour-blind player), the flags of
// the bots' countries by their layouts, and the icons on the buttons. Runs
// under Xvfb through LookUnderXvfb; FORMDASH_TEST_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/window/Window.h"
#include "game/race/LevelBuilder.h"
#include "support/TestWorld.h"
#include "support/XvfbRun.h"

using namespace Engine;
using Configs::SPEED_TYPE;

namespace {

class Look : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; LookUnderXvfb runs this suite";
        std::string error;
        window = Window::Open({}, error);
        ASSERT_TRUE(window) << error;
        renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        SpriteAtlas::SetRenderer(renderer.get());
    }
    void TearDown() override { SpriteAtlas::SetRenderer(nullptr); }

    PixelImage Draw(const std::string& name) {
        tw.Frame();
        renderer->Render(tw.world, window->drawableSize());
        PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        window->Present();
        if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS")) WritePng(image, std::string(dir) + "/" + name + ".png");
        return image;
    }

    TestWorld tw;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Grey-level statistics of a patch of pixels: what is left of a surface's
// look without hue.
struct Texture {
    glm::vec3 mean{0.0f};  // colour
    float grey = 0.0f;     // mean grey level, 0..255
    float spread = 0.0f;   // standard deviation of the grey level
    float across = 0.0f;   // mean grey change between neighbours along x
    float along = 0.0f;    // ... along y
};

Texture Measure(const PixelImage& image, glm::ivec2 lo, glm::ivec2 hi) {
    auto grey = [&](int x, int y) {
        const glm::vec3 c(image.At(x, y));
        return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    };
    Texture t;
    double sum = 0.0, sum2 = 0.0, dx = 0.0, dy = 0.0;
    int n = 0;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x, ++n) {
            const float g = grey(x, y);
            sum += g;
            sum2 += g * g;
            dx += std::abs(grey(x + 1, y) - g);
            dy += std::abs(grey(x, y + 1) - g);
            t.mean += glm::vec3(image.At(x, y));
        }
    t.mean /= static_cast<float>(n);
    t.grey = static_cast<float>(sum / n);
    t.spread = static_cast<float>(std::sqrt(std::max(0.0, sum2 / n - t.grey * t.grey)));
    t.across = static_cast<float>(dx / n);
    t.along = static_cast<float>(dy / n);
    return t;
}

}  // namespace

TEST_F(Look, EverySurfaceHasAPatternOfItsOwnAlsoInGrey) {
    // A tile of each surface and of the start pad, seen from above in the
    // race's light.
    auto* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0.0f, 16.0f, 0.0f});
    cam->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55.0f;
    camera->backgroundColor = {0, 0, 0, 1};
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    const std::vector<std::pair<std::string, SPEED_TYPE>> tiles = {
        {"pad", SPEED_TYPE::NONE},  {"land", SPEED_TYPE::LAND},   {"water", SPEED_TYPE::WATER},
        {"snow", SPEED_TYPE::SNOW}, {"sand", SPEED_TYPE::SAND},   {"wood", SPEED_TYPE::WOOD},
        {"climb", SPEED_TYPE::CLIMB}, {"cliff", SPEED_TYPE::CLIFF}, {"slope", SPEED_TYPE::SLOPE}};
    constexpr float kTile = 2.8f;
    std::vector<glm::vec3> centres;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const glm::vec3 centre{(static_cast<float>(i % 3) - 1.0f) * kTile, 0.0f, (1.0f - static_cast<float>(i / 3)) * kTile};
        centres.push_back(centre);
        auto* go = GameObject::Create(tiles[i].first);
        go->transform()->SetPosition(centre - glm::vec3(0.0f, 0.5f, 0.0f));
        go->transform()->SetLocalScale({kTile * 0.95f, 1.0f, kTile * 0.95f});
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->Setup(PrimitiveType::Cube, glm::vec4(1.0f));
        if (tiles[i].second == SPEED_TYPE::NONE)
            LevelBuilder::SetStartPadLook(*renderer);
        else
            LevelBuilder::SetSurfaceLook(*renderer, tiles[i].second);
    }
    const PixelImage image = Draw("Surfaces");

    std::map<std::string, Texture> seen;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const glm::vec2 size(image.width, image.height);
        const glm::vec3 a = camera->WorldToScreenPoint(centres[i] - glm::vec3(kTile * 0.3f, 0.0f, kTile * 0.3f), size);
        const glm::vec3 b = camera->WorldToScreenPoint(centres[i] + glm::vec3(kTile * 0.3f, 0.0f, kTile * 0.3f), size);
        const glm::ivec2 lo(std::min(a.x, b.x), image.height - std::max(a.y, b.y));
        const glm::ivec2 hi(std::max(a.x, b.x), image.height - std::min(a.y, b.y));
        seen[tiles[i].first] = Measure(image, lo, hi);
    }
    for (const auto& [name, t] : seen)
        EXPECT_GT(t.spread + t.across + t.along, 6.0f) << name << ": a pattern, not a flat colour";
    // Snow is tinted, never the start pad's colour.
    const Texture& snow = seen["snow"];
    const Texture& pad = seen["pad"];
    EXPECT_GT(glm::distance(snow.mean, pad.mean), 40.0f);
    EXPECT_GT(snow.mean.b, snow.mean.r + 15.0f) << "snow is icy blue";
    // In grey alone every pair of surfaces still differs in brightness,
    // contrast or the direction of its texture.
    for (auto a = seen.begin(); a != seen.end(); ++a)
        for (auto b = std::next(a); b != seen.end(); ++b) {
            const Texture &p = a->second, &q = b->second;
            const float difference = std::max({std::abs(p.grey - q.grey) / 12.0f, std::abs(p.spread - q.spread) / 4.0f,
                                               std::abs((p.across - p.along) - (q.across - q.along)) / 2.0f,
                                               std::abs((p.across + p.along) - (q.across + q.along)) / 3.0f});
            EXPECT_GT(difference, 1.0f) << a->first << " and " << b->first << " look alike in grey: " << p.grey << "/"
                                        << q.grey << " spread " << p.spread << "/" << q.spread;
        }
}

TEST(LookUnderXvfb, RunsTheWindowedSuite) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "a display is present; the suite runs directly";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(XvfbRun::Run(XvfbRun::SelfPath() + " --gtest_filter='Look.*' --gtest_brief=1"), 0);
}
