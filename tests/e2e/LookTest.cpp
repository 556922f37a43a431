// What the player tells apart at a glance, drawn in a real window: the track's
// surfaces by pattern (also in grey, for a colour-blind player), the flags of
// the bots' countries by their layouts, and the icons on the buttons. Runs
// under Xvfb through LookUnderXvfb; FORMDASH_TEST_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/window/Window.h"
#include "game/control/PlayerInfoManager.h"
#include "game/foundation/Icons.h"
#include "game/race/LevelBuilder.h"
#include "support/TestWorld.h"
#include "support/XvfbRun.h"

using namespace Engine;
using Configs::SPEED_TYPE;

namespace {

// Draws a small scene through the real GL renderer, reads the frame back and judges its pixels by
// numbers instead of by stored pictures. The fixture opens the window, creates the renderer and
// lends it to SpriteAtlas; each test then builds its objects, calls Draw once, and turns known
// world or canvas positions into pixels to measure. Surfaces are compared by grey-level
// statistics, flags by colours at chosen places, icons by how much of their box is filled. Without
// a display these tests skip, and the last test starts the same program again under a virtual one.
class Look : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the bodies may use
    // window and renderer without checking them.
    void SetUp() override {
        if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; LookUnderXvfb runs this suite";
        std::string error;
        window = Window::Open({}, error);
        ASSERT_TRUE(window) << error;
        window->Show(tw.world);
        renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        SpriteAtlas::SetRenderer(renderer.get());
    }
    // Runs before the members are destroyed, so the atlas never keeps a pointer to a dead
    // renderer. GoogleTest also calls it after a skipped SetUp, where clearing the pointer does no
    // harm.
    void TearDown() override { SpriteAtlas::SetRenderer(nullptr); }

    // The world runs one frame before it is drawn, so objects just created get their updates
    // first. A failed read only records a failure: the image is still returned.
    PixelImage Draw(const std::string& name) {
        tw.Frame();
        renderer->Render(tw.world, window->drawableSize());
        PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        // Must come after ReadPixels: once the buffers are swapped, the back buffer's contents are
        // undefined.
        window->Present();
        if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"))
            WritePng(image, std::string(dir) + "/" + name + ".png");
        return image;
    }

    // A canvas over a dark backdrop; the window shows it at half its 1080x1920 size.
    Transform* MakeCanvas() {
        // This grey is about 26 per channel, a colour length near 44, which stays below the 80
        // that the icon test takes as drawn.
        GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
        auto* go = GameObject::Create("Canvas", nullptr, true);
        go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        return go->transform();
    }
    // The window pixel of a point given in canvas units from the lower left.
    static glm::ivec2 Pixel(glm::vec2 canvas) {
        // Halves the canvas units and flips y, since image rows count down from the top: canvas
        // (60, 1660) is pixel (30, 129).
        return {static_cast<int>(canvas.x * 0.5f), 959 - static_cast<int>(canvas.y * 0.5f)};
    }

    // Members are destroyed in reverse order: the renderer goes while its window still exists, and
    // the world goes last.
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

// Covers lo up to but not including hi. The patch must not be empty, as the sums are divided by
// its pixel count, and must end at least one pixel short of the image's right and bottom edges,
// because each pixel is compared with its next neighbours. One-pixel vertical stripes of grey 0
// and 100 give grey 50, spread 50, across 100 and along 0.
Texture Measure(const PixelImage& image, glm::ivec2 lo, glm::ivec2 hi) {
    auto grey = [&](int x, int y) {
        const glm::vec3 c(image.At(x, y));
        // The usual luma weights: green counts most and blue least, as the eye sees brightness.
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
    // Variance as the mean of squares minus the square of the mean. On a flat patch rounding can
    // push it just below zero, and the square root would then be NaN.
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

    // NONE stands for the start pad here, which gets its look from a call of its own below.
    const std::vector<std::pair<std::string, SPEED_TYPE>> tiles = {
        {"pad", SPEED_TYPE::NONE},    {"land", SPEED_TYPE::LAND},   {"water", SPEED_TYPE::WATER},
        {"snow", SPEED_TYPE::SNOW},   {"sand", SPEED_TYPE::SAND},   {"wood", SPEED_TYPE::WOOD},
        {"climb", SPEED_TYPE::CLIMB}, {"cliff", SPEED_TYPE::CLIFF}, {"slope", SPEED_TYPE::SLOPE}};
    constexpr float kTile = 2.8f;
    std::vector<glm::vec3> centres;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Lays the tiles out in rows of three around the origin: index 0 is at (-2.8, 0, 2.8),
        // index 5 at (2.8, 0, 0).
        const glm::vec3 centre{(static_cast<float>(i % 3) - 1.0f) * kTile, 0.0f,
                               (1.0f - static_cast<float>(i / 3)) * kTile};
        centres.push_back(centre);
        auto* go = GameObject::Create(tiles[i].first);
        // Lowered by half the cube's height, so that its top face lies at y = 0, the plane in
        // which the centres are projected later.
        go->transform()->SetPosition(centre - glm::vec3(0.0f, 0.5f, 0.0f));
        go->transform()->SetLocalScale({kTile * 0.95f, 1.0f, kTile * 0.95f});
        // Hides the fixture's renderer inside this loop only; Draw still uses the member.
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
        // The two opposite corners of a patch 1.68 units wide on a tile 2.66 wide. The margin
        // keeps the tile's edges, the gaps and Measure's extra neighbour pixel out of the
        // statistics.
        const glm::vec3 a =
            camera->WorldToScreenPoint(centres[i] - glm::vec3(kTile * 0.3f, 0.0f, kTile * 0.3f), size);
        const glm::vec3 b =
            camera->WorldToScreenPoint(centres[i] + glm::vec3(kTile * 0.3f, 0.0f, kTile * 0.3f), size);
        // Screen points count y from the bottom and image rows from the top, hence the
        // subtraction. Taking min and max makes the result independent of which corner lands where
        // on the screen.
        const glm::ivec2 lo(std::min(a.x, b.x), image.height - std::max(a.y, b.y));
        const glm::ivec2 hi(std::max(a.x, b.x), image.height - std::min(a.y, b.y));
        seen[tiles[i].first] = Measure(image, lo, hi);
    }
    // A flat colour scores near 0 in all three measures. Their sum is tested so that either fine
    // grain or broad contrast is enough.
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
            // Each measure is divided by the smallest difference that counts, so a maximum above 1
            // means at least one of them tells the pair apart. Greys 120 and 126 give only 0.5,
            // but spreads 10 and 16 give 1.5 and pass. The third term sees direction: across/along
            // of 10/2 against 2/10 gives 8, although the fourth term, the total change, is 0.
            const float difference =
                std::max({std::abs(p.grey - q.grey) / 12.0f, std::abs(p.spread - q.spread) / 4.0f,
                          std::abs((p.across - p.along) - (q.across - q.along)) / 2.0f,
                          std::abs((p.across + p.along) - (q.across + q.along)) / 3.0f});
            EXPECT_GT(difference, 1.0f)
                << a->first << " and " << b->first << " look alike in grey: " << p.grey << "/" << q.grey
                << " spread " << p.spread << "/" << q.spread;
        }
}

TEST_F(Look, FlagsFollowTheirCountriesLayouts) {
    BotDataSO::Register();
    Transform* canvas = MakeCanvas();
    // Each flag 300 x 200 canvas units (150 x 100 pixels), three to a row.
    constexpr glm::vec2 kFlag{300.0f, 200.0f};
    std::map<std::string, glm::vec2> corners;  // lower-left corner of each flag, canvas units
    int i = 0;
    for (const char* code : PlayerInfoManager::COUNTRIES) {
        auto data = Resources::LoadChecked<BotDataSO>(std::string("BotData/") + code);
        ASSERT_TRUE(data && data->Flag()) << code;
        // Index 4 is column 1, row 1, so its corner is (400, 1410). The third column ends at 1040,
        // inside the 1080 units of width.
        const glm::vec2 corner{60.0f + 340.0f * static_cast<float>(i % 3),
                               1920.0f - 260.0f - 250.0f * static_cast<float>(i / 3)};
        corners[code] = corner;
        // The position passed is the flag's centre, so half its size is added to the corner that
        // the probes measure from.
        GameObject* go = UiFactory::Rect(canvas, code, {0.0f, 0.0f}, corner + kFlag * 0.5f, kFlag);
        UiFactory::AddImage(go, glm::vec4(1.0f))->sprite = data->Flag();
        ++i;
    }
    const PixelImage image = Draw("Flags");

    // Colours at places of each flag (fractions across and down from the
    // top left) that only its real layout puts there.
    const glm::vec3 red{205, 20, 40}, white{250, 250, 250}, blue{10, 50, 160}, yellow{255, 240, 0},
        green{0, 120, 60}, navy{20, 30, 110}, saffron{255, 153, 51}, black{0, 0, 0}, gold{255, 206, 0},
        brown{120, 80, 40};
    // The place is measured down from the flag's top, unlike the canvas, whose y runs up.
    struct Probe {
        const char* code;
        glm::vec2 at;
        glm::vec3 color;
    };
    // Places are picked to fall well inside one area of the layout. For USA, with 13 stripes of
    // 0.077 each, 0.03 is in the first, 0.115 in the second and 0.96 in the last. A country
    // without a row here is still loaded and drawn, but its colours are not compared.
    const Probe probes[] = {
        {"JPN", {0.5f, 0.5f}, red},       {"JPN", {0.15f, 0.5f}, white},    {"JPN", {0.5f, 0.1f}, white},
        {"CAN", {0.1f, 0.5f}, red},       {"CAN", {0.5f, 0.1f}, white},     {"CAN", {0.5f, 0.5f}, red},
        {"CAN", {0.9f, 0.5f}, red},       {"ENG", {0.5f, 0.5f}, red},       {"ENG", {0.2f, 0.2f}, white},
        {"ENG", {0.5f, 0.08f}, red},      {"ENG", {0.08f, 0.5f}, red},      {"ENG", {0.8f, 0.8f}, white},
        {"CHN", {0.167f, 0.25f}, yellow}, {"CHN", {0.75f, 0.75f}, red},     {"CHN", {0.05f, 0.75f}, red},
        {"VIE", {0.5f, 0.5f}, yellow},    {"VIE", {0.1f, 0.1f}, red},       {"VIE", {0.9f, 0.9f}, red},
        {"USA", {0.0667f, 0.054f}, blue}, {"USA", {0.7f, 0.03f}, red},      {"USA", {0.7f, 0.115f}, white},
        {"USA", {0.5f, 0.96f}, red},      {"IND", {0.5f, 0.1f}, saffron},   {"IND", {0.5f, 0.9f}, green},
        {"IND", {0.2f, 0.5f}, white},     {"IND", {0.5f, 0.5f}, navy},      {"ISL", {0.1f, 0.1f}, blue},
        {"ISL", {0.38f, 0.2f}, red},      {"ISL", {0.8f, 0.5f}, red},       {"ISL", {0.8f, 0.415f}, white},
        {"ISL", {0.8f, 0.9f}, blue},      {"MAS", {0.05f, 0.05f}, navy},    {"MAS", {0.8f, 0.03f}, red},
        {"MAS", {0.8f, 0.105f}, white},   {"MAS", {0.37f, 0.286f}, yellow}, {"MAS", {0.085f, 0.286f}, yellow},
        {"MEX", {0.12f, 0.5f}, green},    {"MEX", {0.88f, 0.5f}, red},      {"MEX", {0.5f, 0.1f}, white},
        {"MEX", {0.5f, 0.45f}, brown},    {"CAM", {0.5f, 0.1f}, blue},      {"CAM", {0.1f, 0.5f}, red},
        {"CAM", {0.5f, 0.9f}, blue},      {"CAM", {0.5f, 0.63f}, white},    {"FRA", {0.15f, 0.5f}, blue},
        {"FRA", {0.5f, 0.5f}, white},     {"FRA", {0.85f, 0.5f}, red},      {"ITA", {0.15f, 0.5f}, green},
        {"ITA", {0.85f, 0.5f}, red},      {"GER", {0.5f, 0.15f}, black},    {"GER", {0.5f, 0.5f}, red},
        {"GER", {0.5f, 0.85f}, gold},     {"RUS", {0.5f, 0.15f}, white},    {"RUS", {0.5f, 0.5f}, blue},
        {"RUS", {0.5f, 0.85f}, red},      {"IDN", {0.5f, 0.25f}, red},      {"IDN", {0.5f, 0.75f}, white},
        {"THA", {0.5f, 0.08f}, red},      {"THA", {0.5f, 0.25f}, white},    {"THA", {0.5f, 0.5f}, navy},
        {"THA", {0.5f, 0.92f}, red},
    };
    for (const Probe& p : probes) {
        // A code that is not in COUNTRIES would get corner (0, 0) from the map and sample the
        // backdrop, so the codes must match exactly.
        const glm::vec2 corner = corners[p.code];
        // A place 0.1 down the flag is 0.9 of its 200 units up from the lower-left corner, which
        // is 180.
        const glm::ivec2 px = Pixel(corner + glm::vec2(p.at.x, 1.0f - p.at.y) * kFlag);
        glm::vec3 seen(0.0f);
        // Averages a 3 x 3 block, so one blended pixel at a shape's border does not decide the
        // result.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) seen += glm::vec3(image.At(px.x + dx, px.y + dy)) / 9.0f;
        // The limit leaves room for the shade but not for another colour: blue and navy are about
        // 55 apart and pass for each other, while red and white are about 315 apart.
        EXPECT_LT(glm::distance(seen, p.color), 75.0f) << p.code << " at " << p.at.x << "," << p.at.y << ": "
                                                       << seen.r << " " << seen.g << " " << seen.b;
    }
}

TEST_F(Look, IconsAreShapesNotEmptyBoxes) {
    Transform* canvas = MakeCanvas();
    const char* names[] = {"retry", "gear",  "paw",   "mode", "zoo",  "star",
                           "coin",  "video", "close", "lock", "boost"};
    constexpr float kIcon = 200.0f;
    std::map<std::string, glm::vec2> centres;
    int i = 0;
    for (const char* name : names) {
        // Four to a row: index 5, the star, is centred at (420, 1440).
        const glm::vec2 centre{180.0f + 240.0f * static_cast<float>(i % 4),
                               1700.0f - 260.0f * static_cast<float>(i / 4)};
        centres[name] = centre;
        GameObject* cell = UiFactory::Rect(canvas, name, {0.0f, 0.0f}, centre, {kIcon, kIcon});
        Image* icon = Icons::Add(cell->transform(), name, {kIcon, kIcon});
        ASSERT_TRUE(icon->sprite) << name;
        ++i;
    }
    const PixelImage image = Draw("Icons");
    for (const auto& [name, centre] : centres) {
        // Pixel flips y, so the box's upper left gives the smaller coordinates and its lower right
        // the larger. For the first icon lo is (40, 59) and hi is (140, 159), a box of 100 x 100
        // pixels.
        const glm::ivec2 lo = Pixel(centre + glm::vec2(-kIcon, kIcon) * 0.5f),
                         hi = Pixel(centre + glm::vec2(kIcon, -kIcon) * 0.5f);
        int drawn = 0, all = 0;
        std::set<int> tones;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x, ++all) {
                const glm::ivec3 c(image.At(x, y));
                // Counts pixels clearly brighter than the backdrop; a nearly black part of an icon
                // counts as not drawn.
                if (glm::length(glm::vec3(c)) > 80.0f) ++drawn;
                // Keeps the top three bits of each channel, so that slight shading does not count
                // as a new tone: (255, 200, 40) becomes 7, 6, 1 and is stored as 497.
                tones.insert((c.r >> 5) << 6 | (c.g >> 5) << 3 | c.b >> 5);
            }
        const float share = static_cast<float>(drawn) / static_cast<float>(all);
        // Of the box's 10000 pixels, more than 1200 and fewer than 7500 must be drawn: a missing
        // icon fails the lower bound and a filled square the upper.
        EXPECT_GT(share, 0.12f) << name << " is drawn";
        EXPECT_LT(share, 0.75f) << name << " is a shape, not a filled box";
        if (name == "coin") {
            // The backdrop around the coin counts as one of these tones.
            EXPECT_GE(tones.size(), 6u) << "the coin has a rim, a face and an emboss";
        }
    }
    // The rating star has five points: its outline leaves the gaps between
    // them, where a disc of its size would be filled.
    const glm::vec2 star = centres["star"] - glm::vec2(0.0f, 0.04f * kIcon);  // drawn a little low
    // A star with one point straight up has its points at 90 degrees and each 72 degrees from
    // there; these angles lie halfway between them.
    for (float degrees : {54.0f, -18.0f, -90.0f, -162.0f, -234.0f}) {  // between the points (canvas y up)
        // 72 canvas units, or 36 pixels, from the star's centre: beyond the notches but within the
        // reach of the points. At -90 degrees this is around canvas (420, 1360), pixel (210, 279).
        const glm::vec2 gap =
            star +
            glm::vec2(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))) * kIcon * 0.36f;
        const glm::ivec2 px = Pixel(gap);
        EXPECT_LT(glm::length(glm::vec3(image.At(px.x, px.y))), 80.0f)
            << "a gap between the star's points at " << degrees;
    }
}

// The filter needs a dot right after "Look", so it does not match this test's own suite and the
// child process cannot start itself again.
TEST(LookUnderXvfb, RunsTheWindowedSuite) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "a display is present; the suite runs directly";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(XvfbRun::Run(XvfbRun::SelfPath() + " --gtest_filter='Look.*' --gtest_brief=1"), 0);
}
