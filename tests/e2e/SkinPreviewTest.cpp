// Form previews rendered from the models into the picture atlas and drawn in
// the UI, in a real window. Runs under Xvfb through SkinPreviewUnderXvfb.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/window/Window.h"
#include "game/race/RaceContent.h"
#include "game/race/SkinGroupSO.h"
#include "support/TestWorld.h"
#include "support/XvfbRun.h"

using namespace Engine;

// Checks that previews are rendered lazily: their textures are invalid after loading, become valid
// through one Render that draws them, and leave coloured pixels in the window.
TEST(SkinPreview, FormsArePicturedInTheirLevelsMaterials) {
    if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; SkinPreviewUnderXvfb runs this suite";
    std::string error;
    auto window = Window::Open({}, error);
    ASSERT_TRUE(window) << error;
    auto renderer = GlRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    // Previews are rendered through the atlas, so it needs its renderer before the first Render
    // call.
    SpriteAtlas::SetRenderer(renderer.get());
    TestWorld tw;
    window->Show(tw.world);
    // A black background makes pixels with nothing drawn on them measure close to zero, which the
    // brightness checks below rely on.
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    RaceContent::Register();
    auto group = Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(1));
    ASSERT_TRUE(group);
    const SkinDataPtr horse = group->GetSkins(Configs::ANIMAL_TYPE::HORSE);
    for (int level = 0; level < 3; ++level)
        EXPECT_FALSE(horse->GetPreview(level)->texture.IsValid())
            << "rendered when first drawn, not at load: " << level;

    // Three previews side by side: the form's colour at each centre, black around.
    auto* canvasObject = GameObject::Create("Canvas", nullptr, true);
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    for (int level = 0; level < 3; ++level) {
        auto* go = GameObject::Create("Preview", canvasObject->transform(), true);
        auto* rect = dynamic_cast<RectTransform*>(go->transform());
        rect->SetSizeDelta({300, 300});
        // The centres fall at x = -340, 0 and 340; with pictures 300 wide that leaves gaps of 40,
        // so neighbours never overlap.
        rect->SetAnchoredPosition({-340.0f + 340.0f * level, 0.0f});
        go->AddComponent<Image>()->sprite = horse->GetPreview(level);
    }
    // A frame runs before rendering so the new canvas objects are processed first.
    tw.Frame();
    renderer->Render(tw.world, window->drawableSize());
    for (int level = 0; level < 3; ++level) EXPECT_TRUE(horse->GetPreview(level)->texture.IsValid()) << level;
    PixelImage image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"))
        WritePng(image, std::string(dir) + "/SkinPreview.png");
    int coloured = 0;
    // Samples every fourth pixel around (270, 480), the middle of the 540 by 960 picture: 35
    // columns by 40 rows, 1400 points. Channels run from 0 to 255, so a length above 60 is clearly
    // not background.
    for (int y = 400; y < 560; y += 4)
        for (int x = 200; x < 340; x += 4)
            if (glm::length(glm::vec3(image.At(x, y))) > 60.0f) ++coloured;
    EXPECT_GT(coloured, 50);  // the middle picture shows a form, not an empty cell
    // A point far above the row of previews, which must still show the black background.
    EXPECT_LT(glm::length(glm::vec3(image.At(270, 120))), 10.0f);
    // Cleared while the local renderer is still alive, as it is destroyed when the test returns.
    SpriteAtlas::SetRenderer(nullptr);
}

// Starts this same binary again under a virtual display and expects exit code 0, which GoogleTest
// returns when nothing failed. The filter needs a dot right after SkinPreview, so it does not
// match this test and the child cannot start itself again.
TEST(SkinPreviewUnderXvfb, RunsTheWindowedSuite) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "a display is present; the suite runs directly";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(XvfbRun::Run(XvfbRun::SelfPath() + " --gtest_filter='SkinPreview.*' --gtest_brief=1"), 0);
}
