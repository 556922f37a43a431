// Draws a small scene from primitives in a real window and checks the pixels:
// sky, ground, a lit cube where the camera projects it, its blob shadow, fog
// in the distance. Without a display the suite re-runs itself under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/window/Window.h"
#include "support/TestWorld.h"
#include "support/XvfbRun.h"

using namespace Engine;

namespace {

// Each GlScene test takes a window, a GL renderer and a world with camera, sun and ground from
// SetUp, puts in its own objects with Add, then calls Draw to step the world, render it and read
// the pixels back. It samples the image, often where the same camera projects a world point, or
// reads the renderer's counters. Without a display the fixture skips, and GlSceneUnderXvfb runs
// the same tests in a second process that has one.
const glm::vec4 kSky{0.5f, 0.75f, 0.95f, 1.0f};
const glm::vec4 kGrass{0.3f, 0.7f, 0.25f, 1.0f};

// Position is the centre of the shape, so the ground at y -0.5 with height 1 has its top at y 0,
// where the tests sample it.
MeshRenderer* Add(const char* name, PrimitiveType type, glm::vec3 position, glm::vec3 scale,
                  glm::vec4 color) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->Setup(type, color);
    return r;
}

// A window with the GL renderer and a world to draw.
class GlScene : public ::testing::Test {
protected:
    // A skip or a failed ASSERT returns from here at once and gtest then leaves out the test body,
    // so tests use window, renderer and camera unchecked.
    void SetUp() override {
        if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; GlSceneUnderXvfb runs this suite";
        std::string error;
        window = Window::Open({}, error);
        ASSERT_TRUE(window) << error;
        window->Show(tw.world);
        renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;

        auto* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 4, -8});
        cam->transform()->SetEulerAngles({20, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = kSky;
        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        // Fog takes the colour of the background, so far ground fades into the sky; the fog test
        // measures its distance to kSky.
        RenderSettings::Get().fogColor = glm::vec3(kSky);
        RenderSettings::Get().fogStartDistance = 30.0f;
        RenderSettings::Get().fogEndDistance = 120.0f;
        Add("Ground", PrimitiveType::Cube, {0, -0.5f, 60}, {12, 1, 140}, kGrass);
    }

    // A frame of the world, or without a tick the same moment again.
    PixelImage Draw(bool tick = true) {
        if (tick) tw.Frame();
        renderer->Render(tw.world, window->drawableSize());
        PixelImage image;
        // Read before Present, as a swap leaves the back buffer's contents undefined.
        EXPECT_TRUE(renderer->ReadPixels(image));
        window->Present();
        // Set FORMDASH_TEST_SHOTS to a folder to look at what the tests saw.
        if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"))
            WritePng(image, std::string(dir) + "/" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        return image;
    }
    // Screen y counts up from the bottom and image rows down from the top: at height 960 a screen
    // y of 700.4 becomes row 959 - 700 = 259. Nothing is clamped, so the point must be in view.
    glm::ivec2 PixelOf(glm::vec3 world, const PixelImage& image) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world, glm::vec2(image.width, image.height));
        return {static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y)};
    }
    glm::vec3 ColorAt(glm::vec3 world, const PixelImage& image) const {
        const glm::ivec2 p = PixelOf(world, image);
        return glm::vec3(image.At(p.x, p.y)) / 255.0f;
    }

    // Destroyed in reverse order, so the renderer goes while the window with its GL context still
    // exists, and the world goes last.
    TestWorld tw;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;
};

}  // namespace

TEST(GlSceneUnderXvfb, RunsTheWindowedSuite) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "a display is present; the suite runs directly";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    // The child process finds the display of its Xvfb, so its fixtures do not skip. The dot in
    // GlScene.* is literal, which keeps this suite out of the pattern. A failing test there gives
    // a non-zero status and fails this one.
    EXPECT_EQ(XvfbRun::Run(XvfbRun::SelfPath() +
                           " --gtest_filter='GlScene.*:GlUi.*:GlWindow.*:GlPopups.*' --gtest_brief=1"),
              0);
}

TEST_F(GlScene, DrawsSkyGroundAndALitCubeWhereTheCameraSeesIt) {
    Add("Crate", PrimitiveType::Cube, {0, 0.5f, 2}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    const PixelImage image = Draw();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    const glm::vec3 top = glm::vec3(image.At(270, 5)) / 255.0f;
    EXPECT_LT(glm::distance(top, glm::vec3(kSky)), 0.03f) << "sky at the top";
    const glm::vec3 ground = ColorAt({1.5f, 0, 0}, image);
    EXPECT_GT(ground.g, ground.r + 0.15f) << "grass in the foreground";
    const glm::vec3 crate = ColorAt({0, 0.5f, 2}, image);
    EXPECT_GT(crate.r, 0.35f);
    EXPECT_GT(crate.r, crate.g * 3.0f) << "the red crate at its projected place";
    EXPECT_GT(renderer->stats().drawCalls, 0);
}

TEST_F(GlScene, ShadowDarkensTheGroundAndFogFadesTheDistance) {
    auto* ball = Add("Ball", PrimitiveType::Sphere, {2, 1.5f, 3}, {0.6f, 0.6f, 0.6f}, {1, 1, 1, 1});
    auto* shadow = ball->gameObject()->AddComponent<BlobShadow>();
    shadow->useRaycast = false;
    shadow->radius = 0.8f;
    const PixelImage image = Draw();
    const glm::vec3 underBall = ColorAt({2, 0, 3}, image);
    // The mirror point of the one under the ball: just as far from the camera and on the same flat
    // ground, so only the shadow should set them apart.
    const glm::vec3 beside = ColorAt({-2, 0, 3}, image);
    EXPECT_LT(underBall.g, beside.g * 0.85f) << "the blob shadow under the ball";
    const glm::vec3 far = ColorAt({0, 0, 110}, image);
    EXPECT_LT(glm::distance(far, glm::vec3(kSky)), glm::distance(beside, glm::vec3(kSky)) * 0.5f)
        << "distant ground fades towards the fog colour";
}

// Flat-faced ground is lit once per face; a twin of the same box that is not
// faceted (one extra sliver whose corners differ, too thin to cover a pixel)
// is lit per pixel. Every pattern, water and a tilted face look the same both
// ways, but for rounding.
TEST_F(GlScene, FacetedGroundLooksAsWhenLitPerPixel) {
    std::vector<MeshRenderer*> boxes;
    // One index past Tiles makes the water box. Boxes stand three to a row: i = 4 is at x 0, z
    // 7.5, turned by 15 degrees but not tilted, while i = 3 is tilted but not turned.
    for (int i = 0; i <= static_cast<int>(SurfacePattern::Tiles) + 1; ++i) {
        const glm::vec3 at{(i % 3 - 1) * 4.0f, 0.0f, 3.0f + (i / 3) * 4.5f};
        MeshRenderer* box = Add("Ground", PrimitiveType::Cube, at, {3, 1, 3.5f}, {0.6f, 0.55f, 0.4f, 1});
        box->transform()->SetEulerAngles({i % 2 ? -25.0f : 0.0f, i % 3 ? 15.0f : 0.0f, 0.0f});
        if (i <= static_cast<int>(SurfacePattern::Tiles))
            box->material()->SetPattern(static_cast<SurfacePattern>(i));
        else
            box->material()->SetFloat("_Wave", 1.0f);
        boxes.push_back(box);
    }
    const PixelImage faceted = Draw();

    Mesh twin = Mesh::Build(PrimitiveType::Cube);
    ASSERT_TRUE(twin.IsFaceted());
    const uint32_t corner = static_cast<uint32_t>(twin.positions.size());
    // All three corners share one existing position, so the triangle has no area and leaves the
    // bounds as they were. The differing normals end the faceting, and the asserts before and
    // after prove that the two draws compare one mesh of each kind.
    twin.positions.insert(twin.positions.end(), 3, twin.positions[0]);
    twin.normals.insert(twin.normals.end(), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    twin.indices.insert(twin.indices.end(), {corner, corner + 1, corner + 2});
    twin.RecalculateBounds();
    ASSERT_FALSE(twin.IsFaceted());
    const auto smooth = std::make_shared<const Mesh>(std::move(twin));
    for (MeshRenderer* box : boxes) box->mesh = smooth;
    const PixelImage perPixel = Draw(false);  // the water's swell where it was

    ASSERT_EQ(faceted.rgba.size(), perPixel.rgba.size());
    int differ = 0, most = 0;
    // Alpha is passed over. differ counts pixels and most keeps the widest gap in one channel; of
    // the 518400 pixels in a 540x960 image fewer than 25920 may differ.
    for (size_t i = 0; i < faceted.rgba.size(); i += 4) {
        int apart = 0;
        for (size_t c = 0; c < 3; ++c)
            apart = std::max(apart, std::abs(faceted.rgba[i + c] - perPixel.rgba[i + c]));
        differ += apart > 0;
        most = std::max(most, apart);
    }
    EXPECT_LE(most, 1) << "a level of rounding at most";
    EXPECT_LT(differ, static_cast<int>(faceted.rgba.size() / 4 / 20)) << "and on few pixels";
}

TEST_F(GlScene, ManyInstancesOfAMeshShareOneDrawCall) {
    // Ten posts to a row; i / 10 is an integer division, so post 57 stands at x 2.5, z 9.
    for (int i = 0; i < 200; ++i)
        Add("Post", PrimitiveType::Cylinder, {(i % 10) - 4.5f, 0.5f, 4.0f + i / 10}, {0.3f, 1, 0.3f},
            {0.6f, 0.4f, 0.2f, 1});
    Draw();
    EXPECT_LE(renderer->stats().drawCalls, 3) << "ground, posts; no call per post";
    EXPECT_GE(renderer->stats().instances, 150);
}

TEST_F(GlScene, OverlayTextIsDrawnOverTheSceneAtTheTopLeft) {
    renderer->SetOverlayText("60 FPS 16.7 ms 关卡");
    const PixelImage image = Draw();
    int bright = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 270; ++x) {
            const auto p = image.At(x, y);
            // Yellow means strong red and green with weaker blue; the sky cannot count, as its red
            // is only about 127.
            if (p.r > 200 && p.g > 200 && p.b < 180) ++bright;
        }
    EXPECT_GT(bright, 100) << "yellow glyphs on the dark box";
    EXPECT_GT(renderer->stats().uiQuads, 10);
}
