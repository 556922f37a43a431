/*
 * Checks the quads the painter writes into a draw list against what the UI components describe:
 * order, clipping, world-space projection, picture cutting, press animation and flash fill. Tests
 * build a small hierarchy, run a world frame so layout and animation are up to date, then have the
 * painter fill a fresh list. Quads are identified by position in the list or by the red value the
 * fixture gives the images it makes. Depth is expressed purely by list order, so a later quad lies
 * over an earlier one. One test compares that order with the event system's raycast, since drawing
 * and hitting must agree.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/UiDrawList.h"
#include "engine/render/internal/UiPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// A 1080x1920 screen (one pixel per canvas unit); each image gets its own
// colour so its quad can be told apart in the draw list.
class UiPainterTest : public ::testing::Test {
protected:
    UiPainterTest() { Screen::SetResolution(1080, 1920); }

    Canvas* MakeCanvas(int order) {
        auto* go = GameObject::Create("Canvas", nullptr, true);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        go->AddComponent<CanvasScaler>();
        return c;
    }
    // The counter rises before it is used, so images are numbered from 1 in creation order and 0
    // stays free to mean no image. Red is the number over 100: the third image gets 0.03, which
    // TopQuadAt turns back into 3. An image added by hand takes no number.
    Image* Make(Component* parent, glm::vec2 centre, glm::vec2 size) {
        auto* go = GameObject::Create("Image" + std::to_string(++_count), parent->transform(), true);
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        auto* image = go->AddComponent<Image>();
        image->color = {_count / 100.0f, 0, 0, 1};
        return image;
    }
    // The frame must come first: it brings the hierarchy up to date before the painter reads it.
    // No camera is passed, so tests with world-space canvases call the painter themselves.
    UiDrawList Paint() {
        tw.Frame();
        UiDrawList list;
        painter.Paint(tw.world, {1080, 1920}, nullptr, list);
        return list;
    }
    // The image whose colour the last quad covering `screen` carries.
    static int TopQuadAt(const UiDrawList& list, glm::vec2 screen) {
        // There is no early exit, because the last match is the topmost. Vertices come four to a
        // quad, and 0 and 2 are taken as the lower-left and upper-right corners, which holds only
        // for upright quads. Rounding undoes the float error of dividing by 100.
        int found = 0;
        for (int q = 0; q < list.quadCount(); ++q) {
            const UiVertex* v = &list.vertices()[q * 4];
            if (screen.x >= v[0].position.x && screen.x <= v[2].position.x && screen.y >= v[0].position.y &&
                screen.y <= v[2].position.y)
                found = static_cast<int>(std::lround(v[0].color.r * 100.0f));
        }
        return found;
    }

    TestWorld tw;
    UiPainter painter;
    int _count = 0;
};

}  // namespace

TEST_F(UiPainterTest, TheLastQuadUnderAPointIsTheTopmostHit) {
    Canvas* low = MakeCanvas(0);
    Canvas* high = MakeCanvas(3);
    Image* a = Make(low, {0, 0}, {400, 400});
    Make(a, {100, 100}, {300, 300});      // child of a: drawn over it
    Make(low, {-100, -100}, {300, 300});  // later sibling of a: over both
    Make(high, {200, -200}, {200, 200});  // a higher canvas: over everything in the lower one
    // Covers the middle of the higher canvas, so if an inactive object were still drawn or hit it
    // would change the result at the points below.
    Image* hidden = Make(high, {0, 0}, {1000, 1000});
    hidden->gameObject()->SetActive(false);
    // Last in the lower canvas and 1000 units wide, it lies over all five points. It is also taken
    // out of raycasting, because it has no quad for a hit to match.
    Image* clear = Make(low, {0, 0}, {1000, 1000});
    clear->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    clear->raycastTarget = false;

    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    const UiDrawList list = Paint();
    EXPECT_EQ(list.quadCount(), 4) << "inactive and fully faded images draw nothing";
    // The points fall on different overlaps. At 540,960 images 1, 2 and 3 meet and 3 wins; at
    // 660,1080 the child, 2, lies over 1; at 420,840 it is 3 over 1; 740,760 is the centre of 4 on
    // the higher canvas; at 380,1120 only 1 is left.
    for (glm::vec2 p : {glm::vec2(540, 960), glm::vec2(660, 1080), glm::vec2(420, 840), glm::vec2(740, 760),
                        glm::vec2(380, 1120)}) {
        const auto hits = events->RaycastAll(p);
        ASSERT_FALSE(hits.empty());
        // Hits run from front to back while quads run from back to front, so the first hit is
        // compared with the last quad. The cast relies on the scene holding no graphic other than
        // Image.
        const int hitIndex =
            static_cast<int>(std::lround(static_cast<Image*>(hits.front().graphic)->color.r * 100.0f));
        EXPECT_EQ(TopQuadAt(list, p), hitIndex) << p.x << "," << p.y;
    }
}

TEST_F(UiPainterTest, MasksClipTheirSubtreeOnlyAndFullyClippedImagesAreDropped) {
    Canvas* canvas = MakeCanvas(0);
    Image* viewport = Make(canvas, {0, 0}, {400, 200});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Centred at y 860 and 600 tall, it spans 560 to 1160 against the mask's 860 to 1060. Its quad
    // is kept and the clip rectangle does the cutting.
    Make(viewport, {0, -100}, {400, 600});   // partly inside
    Make(viewport, {0, -2000}, {100, 100});  // entirely outside: dropped
    Make(canvas, {0, 500}, {100, 100});      // not under the mask
    const UiDrawList list = Paint();
    EXPECT_EQ(list.quadCount(), 3);
    // The mask clips its own image too, as the pointer sees it.
    ASSERT_EQ(list.commands().size(), 2u) << "the masked images share one call";
    ASSERT_TRUE(list.commands()[0].clip);
    // The clip is x, y, width and height in screen pixels: 540 - 200 = 340 and 960 - 100 = 860 for
    // the lower-left corner.
    EXPECT_EQ(*list.commands()[0].clip, glm::ivec4(340, 860, 400, 200));
    // Two quads of six indices: the viewport and the child that is partly inside. The dropped
    // child adds none.
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_FALSE(list.commands()[1].clip);
}

TEST_F(UiPainterTest, WorldSpaceCanvasesFollowTheCameraAndDrawUnderTheScreenUi) {
    auto* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 2, -10});
    Camera* camera = cam->AddComponent<Camera>();
    auto* tagRoot = GameObject::Create("NameTag", nullptr, true);
    auto* tagCanvas = tagRoot->AddComponent<Canvas>();
    tagCanvas->renderMode = RenderMode::WorldSpace;
    auto* rt = dynamic_cast<RectTransform*>(tagRoot->transform());
    rt->SetSizeDelta({2, 0.5f});
    tagRoot->transform()->SetPosition({1, 3, 5});
    tagRoot->AddComponent<Image>()->color = {0.5f, 0, 0, 1};
    Image* hud = Make(MakeCanvas(0), {0, 0}, {100, 100});

    tw.Frame();
    UiDrawList list;
    painter.Paint(tw.world, {1080, 1920}, camera, list);
    ASSERT_EQ(list.quadCount(), 2);
    // The expected corner comes from the camera's own projection of the rectangle, so the test
    // holds no projected numbers and checks only that the painter agrees with the camera.
    const auto corners = rt->GetWorldCorners();
    const glm::vec3 lowerLeft = camera->WorldToScreenPoint(corners[0], {1080, 1920});
    EXPECT_NEAR(list.vertices()[0].position.x, lowerLeft.x, 0.01f);
    EXPECT_NEAR(list.vertices()[0].position.y, lowerLeft.y, 0.01f);
    EXPECT_FLOAT_EQ(list.vertices()[4].color.r, hud->color.r) << "the screen canvas comes after";

    cam->transform()->SetPosition({0, 2, 20});  // the tag is behind the camera now
    UiDrawList behind;
    // No frame runs after the move, so the painter has to use the camera's present transform. With
    // the camera at z 20 and the tag at z 5, only the screen image is left.
    painter.Paint(tw.world, {1080, 1920}, camera, behind);
    EXPECT_EQ(behind.quadCount(), 1);
}

TEST_F(UiPainterTest, FilledSlicedAndTiledImagesCutTheirPicture) {
    Canvas* canvas = MakeCanvas(0);
    auto sprite = std::make_shared<Sprite>("Tile", glm::vec2(100, 100));
    sprite->border = glm::vec4(20);
    Image* bar = Make(canvas, {0, 0}, {400, 100});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The bar spans x 340 to 740. A quarter of 400 is 100, so filling from the right leaves 640 to
    // 740.
    bar->fillOrigin = 1;  // from the right
    bar->SetFillAmount(0.25f);
    const UiDrawList filled = Paint();
    ASSERT_EQ(filled.quadCount(), 1);
    EXPECT_NEAR(filled.vertices()[0].position.x, 540 + 100, 0.01f) << "the right quarter shows";
    EXPECT_NEAR(filled.vertices()[2].position.x, 540 + 200, 0.01f);
    bar->SetFillAmount(0.0f);
    EXPECT_EQ(Paint().quadCount(), 0) << "an empty fill draws nothing";

    bar->sprite = sprite;
    bar->type = Image::Type::Sliced;
    // A border on all four sides cuts the picture into three columns by three rows. The fill
    // amount is still 0 here, which shows that it counts only for the Filled type.
    EXPECT_EQ(Paint().quadCount(), 9);
    bar->type = Image::Type::Tiled;
    const UiDrawList tiled = Paint();
    EXPECT_EQ(tiled.quadCount(), 4) << "400 x 100 of 100 x 100 tiles";
    // The image shares this sprite, so the new size takes effect without assigning it again. Tiles
    // of 150 cover 400 as 150, 150 and 100, and vertex 8 starts the third.
    sprite->size = {150, 100};
    const UiDrawList cut = Paint();
    ASSERT_EQ(cut.quadCount(), 3);
    const UiVertex* last = &cut.vertices()[8];
    EXPECT_NEAR(last[2].position.x - last[0].position.x, 100.0f, 0.01f)
        << "the last tile is cut to what is left";
}

TEST_F(UiPainterTest, AHeldButtonSinksWithItsLabelAndSpringsBack) {
    Canvas* canvas = MakeCanvas(0);
    Image* face = Make(canvas, {0, 0}, {400, 200});
    auto* button = face->gameObject()->AddComponent<Button>();
    Make(face, {0, 0}, {200, 100});  // the label's picture on it
    auto width = [](const UiDrawList& list, int quad) {
        const UiVertex* v = &list.vertices()[quad * 4];
        return v[2].position.x - v[0].position.x;
    };
    EXPECT_NEAR(width(Paint(), 0), 400.0f, 0.01f);
    button->OnPointerDown({});
    UiDrawList held;
    // The press is eased over frames, so 30 of them are run to let it settle. Only the last list
    // is kept, and the half-pixel tolerance allows for what remains of the easing: 400 goes to
    // about 376 and the label's 200 to about 188.
    for (int i = 0; i < 30; ++i) held = Paint();
    EXPECT_NEAR(width(held, 0), 400.0f * 0.94f, 0.5f);
    EXPECT_NEAR(width(held, 1), 200.0f * 0.94f, 0.5f) << "the label sinks with it";
    EXPECT_NEAR(held.vertices()[0].position.x + width(held, 0) / 2, 540.0f, 0.01f)
        << "about the button's centre";
    button->OnPointerUp({});
    UiDrawList released;
    for (int i = 0; i < 30; ++i) released = Paint();
    EXPECT_NEAR(width(released, 0), 400.0f, 0.01f);
}

TEST_F(UiPainterTest, AWorldSpaceCanvasDrawsInItsHierarchysOrderWhateverEachPartsDistance) {
    auto* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    auto* tagRoot = GameObject::Create("NameTag", nullptr, true);
    tagRoot->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    dynamic_cast<RectTransform*>(tagRoot->transform())->SetSizeDelta({2, 0.5f});
    tagRoot->AddComponent<Image>()->color = {0, 0, 0, 0.5f};  // the backing
    // The tag's centre is about 15.30 from the camera at x -3, and the flag, at x -3.75, about
    // 15.46. At x 3 the flag stands at 2.25 and is nearer, about 15.17. Sorting by distance would
    // therefore swap the two quads in one of the positions.
    Image* flag = Make(tagRoot->GetComponent<Canvas>(), {-0.75f, 0}, {0.5f, 0.5f});
    for (float x : {-3.0f, 3.0f}) {  // the flag farther from the camera than the tag's centre, then nearer
        tagRoot->transform()->SetPosition({x, 0, 5});
        tw.Frame();
        UiDrawList list;
        painter.Paint(tw.world, {1080, 1920}, camera, list);
        ASSERT_EQ(list.quadCount(), 2);
        EXPECT_FLOAT_EQ(list.vertices()[4].color.r, flag->color.r) << "the flag over the backing, at x " << x;
    }
}

TEST_F(UiPainterTest, AButtonFlashIsAFlashFillOnlyWhileItRuns) {
    Canvas* canvas = MakeCanvas(0);
    Image* button = Make(canvas, {0, 0}, {300, 150});
    auto flash = std::make_shared<Material>("Flash");
    flash->shader = "S_UIFlash";
    button->material = flash;
    // The material is shared with the image, so changing its property is enough. The vertex params
    // carry the fill kind in x and the progress in y; at 0 the kind falls back to Sprite while y
    // still holds the progress.
    for (const float percent : {0.0f, 0.4f, 1.0f}) {
        SCOPED_TRACE(percent);
        flash->SetFloat("_Percent", percent);
        const UiDrawList list = Paint();
        ASSERT_EQ(list.quadCount(), 1);
        const glm::vec4 params = list.vertices()[0].params;
        EXPECT_EQ(params.x, static_cast<float>(percent > 0.0f ? UiFill::Flash : UiFill::Sprite))
            << "before it starts, the shader's band adds nothing: the plain picture";
        EXPECT_EQ(params.y, percent);
    }
}
