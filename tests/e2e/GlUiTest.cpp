// Draws UI widgets in a real window and checks what the player sees against
// what the pointer hits. Runs under Xvfb through GlSceneUnderXvfb.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "support/TestWorld.h"
#include "support/XvfbRun.h"

using namespace Engine;

namespace {

// Each GlUi test builds widgets with Make, renders a frame with Draw, then compares the colour at
// a point with what was laid out there, and in places with what the event system reports under the
// pointer. One coordinate serves all of these: canvas units from the canvas centre, which ColorAt
// turns into an image pixel and TopHit into a pointer position. Both conversions rely on a 540x960
// window showing a 1080x1920 canvas. SetUp also hands the renderer to the shared SpriteAtlas,
// which tests need before they make sprites, and TearDown takes it back.
RectTransform* Rt(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

class GlUi : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; GlSceneUnderXvfb runs this suite";
        std::string error;
        window = Window::Open({}, error);
        ASSERT_TRUE(window) << error;
        window->Show(tw.world);
        renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        SpriteAtlas::SetRenderer(renderer.get());
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        // Black, so a spot that no widget covers reads as 0 in every channel.
        cam->backgroundColor = {0, 0, 0, 1};
        canvas = MakeCanvas("Canvas", 0);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // gtest calls this before it destroys the fixture, and also after a skipped SetUp, so the
    // atlas is not left pointing at a renderer that is gone.
    void TearDown() override { SpriteAtlas::SetRenderer(nullptr); }

    Canvas* MakeCanvas(const char* name, int order) {
        auto* go = GameObject::Create(name, nullptr, true);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        go->AddComponent<CanvasScaler>();  // 1080x1920 reference: the 540x960 window halves it
        return c;
    }
    // Siblings are drawn in the order they are made, later ones on top, so the order of Make calls
    // matters where widgets overlap. A parent may be a canvas or another widget, and centre is
    // then relative to it. For a T that is no Graphic the colour is ignored.
    template <class T = Image>
    T* Make(const char* name, Component* parent, glm::vec2 centre, glm::vec2 size,
            glm::vec4 color = glm::vec4(1)) {
        // Rt gives null for an object with a plain transform and its result is used unchecked, so
        // the object has to be created with a RectTransform.
        auto* go = GameObject::Create(name, parent->transform(), true);
        Rt(go)->SetSizeDelta(size);
        Rt(go)->SetAnchoredPosition(centre);
        T* t = go->template AddComponent<T>();
        if constexpr (std::is_base_of_v<Graphic, T>) t->color = color;
        return t;
    }
    PixelImage Draw() {
        tw.Frame();
        renderer->Render(tw.world, window->drawableSize());
        PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        window->Present();
        if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"))
            WritePng(image, std::string(dir) + "/" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        return image;
    }
    // Canvas units from the canvas centre to a pixel of the image (top row first).
    static glm::ivec2 Pixel(glm::vec2 canvasFromCentre) {
        // Moves the origin to the bottom left corner and halves to window pixels, then the next
        // line flips to rows from the top: the centre (0, 0) becomes (270, 480) and so pixel (270,
        // 479).
        const glm::vec2 screen = (canvasFromCentre + glm::vec2(540, 960)) * 0.5f;
        return {static_cast<int>(screen.x), 959 - static_cast<int>(screen.y)};
    }
    static glm::vec3 ColorAt(const PixelImage& image, glm::vec2 canvasFromCentre) {
        const glm::ivec2 p = Pixel(canvasFromCentre);
        return glm::vec3(image.At(p.x, p.y)) / 255.0f;
    }
    GameObject* TopHit(glm::vec2 canvasFromCentre) {
        // Pointer positions count up from the bottom, so there is no flip as in Pixel. The first
        // hit is taken as the topmost.
        const auto hits = events->RaycastAll((canvasFromCentre + glm::vec2(540, 960)) * 0.5f);
        return hits.empty() ? nullptr : hits.front().gameObject;
    }

    TestWorld tw;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace

TEST_F(GlUi, WhatIsDrawnOnTopIsWhatThePointerHits) {
    // Overlapping panels in one canvas, a higher canvas over both, and a
    // later sibling over an earlier one.
    Make("Back", canvas, {0, 0}, {600, 600}, {1, 0, 0, 1});
    Make("Front", canvas, {150, 150}, {600, 600}, {0, 1, 0, 1});
    Canvas* popup = MakeCanvas("Popup", 5);
    Make("Dialog", popup, {-200, -200}, {300, 300}, {0, 0, 1, 1});
    const PixelImage image = Draw();
    struct Probe {
        glm::vec2 at;
        const char* hit;
        glm::vec3 color;
    };
    // Back spans -300 to 300 on both axes, Front -150 to 450 and Dialog -350 to -50. So the first
    // point is on Back alone, the second on Back and Front, where the later sibling wins, the
    // third on Back and Dialog, where the higher canvas wins, and the last on nothing.
    const Probe probes[] = {
        {{-250, 250}, "Back", {1, 0, 0}},
        {{100, 100}, "Front", {0, 1, 0}},
        {{-200, -200}, "Dialog", {0, 0, 1}},
        {{400, -700}, nullptr, {0, 0, 0}},
    };
    for (const Probe& p : probes) {
        EXPECT_LT(glm::distance(ColorAt(image, p.at), p.color), 0.05f) << p.at.x << "," << p.at.y;
        GameObject* hit = TopHit(p.at);
        EXPECT_EQ(hit ? hit->name() : std::string("nothing"), p.hit ? p.hit : "nothing");
    }
}

TEST_F(GlUi, GroupsFadeMasksClipFillsCutAndButtonsTintWhenPressed) {
    auto* faded = Make("Faded", canvas, {-300, 600}, {300, 200});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);

    auto* viewport = Make("Viewport", canvas, {300, 600}, {300, 200}, {0, 0, 0, 1});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // The viewport covers y 500 to 700 and the content y 100 to 700, so y 550 shows yellow while y
    // 300 lies on the content but outside the mask, for drawing and for hits.
    Make("Content", viewport, {0, -200}, {300, 600}, {1, 1, 0, 1});  // reaches below the viewport

    auto* bar = Make("Bar", canvas, {0, 200}, {800, 100}, {0, 1, 1, 1});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The bar runs from x -400 to 400, so a quarter ends at x -200, between the two probes at -350
    // and 100.
    bar->SetFillAmount(0.25f);

    auto* pie = Make("Pie", canvas, {0, -200}, {400, 400}, {1, 0, 1, 1});
    pie->type = Image::Type::Filled;
    pie->fillMethod = Image::FillMethod::Radial360;
    pie->fillOrigin = 2;  // from the top, clockwise: the right half at 0.5
    pie->SetFillAmount(0.5f);

    auto* face = Make("Button", canvas, {0, -650}, {400, 150});
    auto* button = face->gameObject()->AddComponent<Button>();
    button->OnPointerDown({});
    // Without a fade the tint is complete in the single frame that Draw steps. The press is never
    // released, so the button is still down then.
    button->colors.fadeDuration = 0.0f;

    const PixelImage image = Draw();
    EXPECT_NEAR(ColorAt(image, {-300, 600}).r, 0.5f, 0.05f) << "half-faded white on black";
    EXPECT_GT(ColorAt(image, {300, 550}).r, 0.9f) << "content inside the viewport";
    EXPECT_LT(ColorAt(image, {300, 300}).r, 0.05f) << "content below the viewport is clipped";
    EXPECT_EQ(TopHit({300, 300}), nullptr) << "and not hit there either";
    EXPECT_GT(ColorAt(image, {-350, 200}).g, 0.9f) << "the first quarter of the bar";
    EXPECT_LT(ColorAt(image, {100, 200}).g, 0.05f) << "the rest is empty";
    EXPECT_GT(ColorAt(image, {100, -200}).r, 0.9f) << "the right half of the pie";
    EXPECT_LT(ColorAt(image, {-100, -200}).r, 0.05f) << "the left half stays empty";
    EXPECT_NEAR(ColorAt(image, {0, -650}).r, button->colors.pressedColor.r, 0.05f)
        << "a pressed button tints";
}

TEST_F(GlUi, TextRecipeSpritesAndPreviewsRenderedFromObjects) {
    auto* label = Make<Text>("Label", canvas, {0, 700}, {900, 200}, {1, 1, 1, 1});
    label->text = "关卡 1";
    label->fontSize = 120;

    auto* badge = Make("Badge", canvas, {-250, 100}, {300, 300}, {1, 0.5f, 0, 1});
    badge->sprite = SpriteAtlas::CreateProcedural("Badge", {128, 128}, "circle");

    // A form preview: a red ball rendered into the atlas, then shown.
    auto* model = GameObject::Create("Model");
    model->transform()->SetPosition({100, 0, 5});
    auto* ball = model->AddComponent<MeshRenderer>();
    ball->Setup(PrimitiveType::Sphere, {1, 0, 0, 1});
    auto* previewCamera = GameObject::Create("PreviewCamera");
    // The lens looks along +z at the ball 1.5 units in front of it.
    previewCamera->transform()->SetPosition({100, 0, 3.5f});
    auto* lens = previewCamera->AddComponent<Camera>();
    lens->depth = 10;  // not the main camera
    auto preview = std::make_shared<Sprite>("Preview", glm::vec2(128, 128));
    ASSERT_TRUE(SpriteAtlas::RenderObjects(*preview, *lens, {model}));
    // The picture is already in the atlas. With the ball switched off, the red on screen can only
    // come from the sprite.
    model->SetActive(false);
    auto* shown = Make("Shown", canvas, {250, 100}, {300, 300});
    shown->sprite = preview;

    const PixelImage image = Draw();
    int lit = 0;
    // The label's centre is at row 129, so rows 89 to 168 are searched.
    const int row = Pixel({0, 700}).y;
    for (int y = row - 40; y < row + 40; ++y)
        for (int x = 50; x < 490; ++x) lit += image.At(x, y).r > 200;
    EXPECT_GT(lit, 300) << "glyphs of the label";
    EXPECT_GT(ColorAt(image, {-250, 100}).r, 0.9f) << "the circle's middle";
    // The point is 140 units from the centre on both axes, about 198 away: inside the 300 unit
    // square but beyond the circle's radius of 150.
    EXPECT_LT(ColorAt(image, {-390, 240}).r, 0.05f) << "the circle leaves its corners clear";
    const glm::vec3 middle = ColorAt(image, {250, 100});
    EXPECT_GT(middle.r, 0.3f);
    EXPECT_LT(middle.g, 0.1f) << "the red ball in the preview";
    EXPECT_LT(ColorAt(image, {390, 240}).r, 0.05f) << "the preview's background is transparent";
}

// A picture with a fill colour is the objects' silhouette: every pixel they
// cover in that one colour, where the plain picture has them, the rest clear.
TEST_F(GlUi, AFilledPictureIsWhereItsObjectsAreInOneColour) {
    auto* model = GameObject::Create("Model");
    model->transform()->SetPosition({100, 0.35f, 5});  // in the upper part of the lens's view
    model->AddComponent<MeshRenderer>()->Setup(PrimitiveType::Sphere, {1, 0, 0, 1});
    auto* lensObject = GameObject::Create("PreviewCamera");
    lensObject->transform()->SetPosition({100, 0, 3.5f});
    auto* lens = lensObject->AddComponent<Camera>();
    lens->depth = 10;  // not the main camera
    const glm::vec4 fill(0.2f, 0.8f, 0.4f, 1.0f);
    auto plain = std::make_shared<Sprite>("Plain", glm::vec2(128, 128));
    auto filled = std::make_shared<Sprite>("Filled", glm::vec2(128, 128));
    ASSERT_TRUE(SpriteAtlas::RenderObjects(*plain, *lens, {model}));
    // Same lens and same object as the plain picture, so the fill colour is the only difference
    // between the two.
    ASSERT_TRUE(SpriteAtlas::RenderObjects(*filled, *lens, {model}, fill));
    model->SetActive(false);
    Make("Plain", canvas, {-250, 100}, {300, 300})->sprite = plain;
    Make("Filled", canvas, {250, 100}, {300, 300})->sprite = filled;

    const PixelImage image = Draw();
    for (const glm::vec2 at : {glm::vec2(0, 60), glm::vec2(-40, 30), glm::vec2(40, 30)}) {
        EXPECT_GT(ColorAt(image, glm::vec2(-250, 100) + at).r, 0.3f)
            << "the plain ball at " << at.x << "," << at.y;
        const glm::vec3 c = ColorAt(image, glm::vec2(250, 100) + at);
        // The fill is not shaded, so the colour has to match to about 5 levels of 255, while the
        // lit plain ball need only be clearly red.
        EXPECT_NEAR(c.r, fill.r, 0.02f) << at.x << "," << at.y;
        EXPECT_NEAR(c.g, fill.g, 0.02f) << at.x << "," << at.y;
        EXPECT_NEAR(c.b, fill.b, 0.02f) << at.x << "," << at.y;
    }
    for (const float x : {-250.0f, 250.0f})
        EXPECT_LT(ColorAt(image, {x, -20}).g, 0.05f) << "below the ball both pictures are clear";
}

TEST_F(GlUi, TheSplashWipeCoversFromTheLeftAndUncoversToTheRight) {
    auto* splash = Make<RawImage>("Splash", canvas, {0, 0}, {1080, 1920}, {1, 1, 1, 1});
    splash->material = std::make_shared<Material>("Splash");
    struct Case {
        float percent;
        int inverse;
        bool leftCovered, rightCovered;
    };
    // A whole transition in order: percent rises to 1 to cover, then falls back to 0 with the
    // inverse flag set to uncover. At 0.5 the edge is between the probes, which fall on pixel
    // columns 70 and 470; the flag decides which side is still covered.
    const Case cases[] = {
        {0.0f, 0, false, false}, {0.5f, 0, true, false}, {1.0f, 0, true, true},
        {1.0f, 1, true, true},   {0.5f, 1, false, true}, {0.0f, 1, false, false},
    };
    for (const Case& c : cases) {
        splash->material->SetFloat("_Percent", c.percent);
        splash->material->SetInt("_IsInverse", c.inverse);
        const PixelImage image = Draw();
        // The splash is white over a black background, so red above one half means covered.
        EXPECT_EQ(ColorAt(image, {-400, 0}).r > 0.5f, c.leftCovered) << c.percent << " inverse " << c.inverse;
        EXPECT_EQ(ColorAt(image, {400, 0}).r > 0.5f, c.rightCovered) << c.percent << " inverse " << c.inverse;
    }
}
