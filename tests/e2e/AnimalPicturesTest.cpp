// Every animal's picture, rendered from its model in a real window, reads as
// that animal: its silhouette is an animal's outline, not a box (it fills
// less than 70 % of its bounding box), and no two animals of a skin group
// share one (their silhouettes overlap by at most 80 %, intersection over
// union). Runs under Xvfb through AnimalPicturesUnderXvfb;
// FORMDASH_TEST_SHOTS=DIR keeps the sheets of every form and pet picture.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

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
#include "engine/window/Window.h"
#include "game/control/PetDataSO.h"
#include "game/pets/PetFollowers.h"
#include "game/race/RaceContent.h"
#include "game/race/SkinGroupSO.h"
#include "support/TestWorld.h"
#include "support/XvfbRun.h"

using namespace Engine;

namespace {

// Renders pictures and models in a real window, reads the pixels back and measures shapes in them.
// For the picture tests, Sheet lays sprites out in a grid and returns the frame, and MaskAt cuts
// one cell out of it by the same layout numbers, so the two must change together. Mask and
// IntersectionOverUnion then turn cells into the figures that are checked. The race distance test
// skips the grid: it places the camera itself and renders one model at a time. The last test
// starts this binary again under a virtual display when there is none.
constexpr float CELL = 340.0f;  // canvas units; 100 pixels in the 540x960 window
// Three cells and the margin take 3 * 340 + 20 = 1040 canvas units, or 520 pixels at the half
// scale MaskAt uses, which fits a 540 pixel window.
constexpr int COLUMNS = 3;

// A silhouette: which pixels of a picture's cell are drawn.
struct Mask {
    // Side of the square cell in pixels.
    int size = 0;
    // Row by row from the top left: pixel (x, y) is at y * size + x.
    std::vector<bool> on;

    double FillOfBoundingBox() const {
        // The box starts inside out, so the first drawn pixel sets all four edges.
        int x0 = size, y0 = size, x1 = -1, y1 = -1, count = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (on[static_cast<size_t>(y * size + x)]) {
                    ++count;
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // Edges are inclusive, hence the + 1: 60 pixels within x 0..9 and y 0..9 give 60 / 100 =
        // 0.6. An empty mask gives 0 instead of dividing by a negative-sized box.
        return count ? static_cast<double>(count) / ((x1 - x0 + 1) * (y1 - y0 + 1)) : 0.0;
    }
    int Count() const { return static_cast<int>(std::count(on.begin(), on.end(), true)); }
};

// Both masks must have the same size, as one index runs through both. With 80 pixels shared and
// 100 drawn in either, the result is 0.8. Two empty masks count as identical (1.0), so missing
// pictures fail the overlap check.
double IntersectionOverUnion(const Mask& a, const Mask& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.on.size(); ++i) {
        both += a.on[i] && b.on[i];
        either += a.on[i] || b.on[i];
    }
    return either ? static_cast<double>(both) / either : 1.0;
}

class AnimalPictures : public ::testing::Test {
protected:
    // The order matters: the renderer is created once the window is open, and the atlas gets its
    // renderer before any picture is asked for. After a skip or a failed assert the later members
    // stay null, and the test body does not run.
    void SetUp() override {
        if (!XvfbRun::HasDisplay())
            GTEST_SKIP() << "needs a display; AnimalPicturesUnderXvfb runs this suite";
        std::string error;
        window = Window::Open({}, error);
        ASSERT_TRUE(window) << error;
        renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        SpriteAtlas::SetRenderer(renderer.get());
        tw = std::make_unique<TestWorld>();
        window->Show(tw->world);
        GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {1, 1, 1, 1};
        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        // Registration precedes the loading of skins, pets and prefabs in the tests.
        RaceContent::Register();
        PetFollowers::Register();
        canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
    void TearDown() override {
        // The atlas holds a plain pointer, so it is cleared before the fixture frees the renderer.
        // The world goes next, while renderer and window still exist.
        SpriteAtlas::SetRenderer(nullptr);
        tw.reset();
    }
    // Draws the pictures in a grid from the top left, on white; returns the frame.
    PixelImage Sheet(const std::vector<SpritePtr>& pictures, const std::string& name) {
        // A test may call this more than once; hiding the earlier pictures keeps them out of the
        // new frame.
        for (auto& child : canvas->children()) child->SetActive(false);
        for (size_t i = 0; i < pictures.size(); ++i) {
            auto* go = GameObject::Create("Picture", canvas->transform(), true);
            auto* rect = dynamic_cast<RectTransform*>(go->transform());
            // Anchors and pivot are all at the top left, so positions count from that corner and y
            // runs negative downwards. Picture 4 is in column 1, row 1, and lands at (360, -360).
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 1});
            rect->SetSizeDelta({CELL, CELL});
            rect->SetAnchoredPosition({CELL * static_cast<float>(i % COLUMNS) + 20.0f,
                                       -CELL * static_cast<float>(i / COLUMNS) - 20.0f});
            go->AddComponent<Image>()->sprite = pictures[i];
        }
        PixelImage image;
        for (int frame = 0; frame < 2; ++frame) {  // a second frame after an atlas flush, if one came
            tw->Frame();
            renderer->Render(tw->world, window->drawableSize());
        }
        EXPECT_TRUE(renderer->ReadPixels(image));
        if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"))
            WritePng(image, std::string(dir) + "/" + name + ".png");
        return image;
    }
    // Finds the cell Sheet gave to this index, at two canvas units to a pixel. For index 4 the
    // corner is (340 + 20) * 0.5 = 180 both across and down, and the cell is 170 pixels wide.
    static Mask MaskAt(const PixelImage& image, size_t index) {
        Mask mask;
        mask.size = static_cast<int>(CELL * 0.5f);
        const int x0 = static_cast<int>((CELL * static_cast<float>(index % COLUMNS) + 20.0f) * 0.5f);
        const int y0 = static_cast<int>((CELL * static_cast<float>(index / COLUMNS) + 20.0f) * 0.5f);
        for (int y = 0; y < mask.size; ++y)
            for (int x = 0; x < mask.size; ++x) {
                const glm::vec3 c(image.At(x0 + x, y0 + y));
                // White paper sums to 765, so a pixel must be clearly darker to count; faint edge
                // pixels below that contrast are left out.
                mask.on.push_back(c.r + c.g + c.b < 600.0f);
            }
        return mask;
    }

    // Members are destroyed in reverse order, so the renderer goes before the window it draws in.
    // Keep the window declared first.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<TestWorld> tw;
    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(AnimalPictures, EachAnimalHasAnAnimalsOutlineOfItsOwn) {
    for (int group = 1; group <= 2; ++group) {
        auto skins = Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(group));
        ASSERT_TRUE(skins);
        std::vector<SpritePtr> colour, dark;
        for (const SkinDataPtr& skin : skins->_skins) {
            colour.push_back(skin->GetPreview(0));
            dark.push_back(skin->GetUnlockIcon(1));
        }
        // Drawn only for the saved sheet; the measuring is done on the dark icons, where a light
        // coat cannot be mistaken for the white background.
        Sheet(colour, "Animals-" + std::to_string(group));
        const PixelImage sheet = Sheet(dark, "Silhouettes-" + std::to_string(group));
        std::vector<Mask> masks;
        for (size_t i = 0; i < dark.size(); ++i) {
            masks.push_back(MaskAt(sheet, i));
            const std::string animal = skins->_skins[i]->ModelName();
            // Needed beside the fill check: an empty cell has a fill of 0 and would pass that one.
            EXPECT_GT(masks.back().Count(), 400) << animal << ": a picture of the animal";
            EXPECT_LT(masks.back().FillOfBoundingBox(), 0.7) << animal << ": an animal's outline, not a box";
        }
        // The inner loop starts at a + 1, so each pair is compared once and no mask with itself.
        for (size_t a = 0; a < masks.size(); ++a)
            for (size_t b = a + 1; b < masks.size(); ++b)
                EXPECT_LE(IntersectionOverUnion(masks[a], masks[b]), 0.8)
                    << skins->_skins[a]->ModelName() << " and " << skins->_skins[b]->ModelName()
                    << " in group " << group;
    }
}

// Works like the animal test but on the pets' preview pictures, with looser limits: 300 pixels,
// 0.75 fill and 0.85 overlap.
TEST_F(AnimalPictures, EveryPetIsASmallAnimalOfItsOwn) {
    auto pets = PetDataSO::Load();
    ASSERT_TRUE(pets);
    std::vector<SpritePtr> pictures;
    for (const PetData& pet : pets->Data()) pictures.push_back(pet.Preview);
    const PixelImage sheet = Sheet(pictures, "Pets");
    std::vector<Mask> masks;
    for (size_t i = 0; i < pictures.size(); ++i) {
        masks.push_back(MaskAt(sheet, i));
        EXPECT_GT(masks.back().Count(), 300) << pets->Data()[i].Name;
        EXPECT_LT(masks.back().FillOfBoundingBox(), 0.75) << pets->Data()[i].Name;
    }
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b)
            EXPECT_LE(IntersectionOverUnion(masks[a], masks[b]), 0.85)
                << pets->Data()[a].Name << " and " << pets->Data()[b].Name;
}

// At race distance, from the race camera behind and above, each form (both
// groups' models) still stands out: it covers a fair patch of the screen and
// is no bare block. FORMDASH_TEST_SHOTS keeps one sheet of the crops.
TEST_F(AnimalPictures, AtRaceDistanceEveryFormStandsOutFromBehind) {
    for (auto& child : canvas->children()) child->SetActive(false);
    Camera* camera = Camera::main();
    // In bytes this is about (140, 199, 242), the colour the pixel loop below treats as
    // background. Change both together.
    camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1.0f};
    // The race camera keeps 42 degrees across on a tall phone.
    const glm::vec2 size(window->drawableSize());
    // Turns the fixed 42 degrees across into the vertical angle the camera takes. At 540x960,
    // tan(21) * 960 / 540 is about 0.68, which gives about 68.6 degrees; on wide windows the
    // result never drops below 55.
    camera->fieldOfView =
        std::max(55.0f, glm::degrees(2.0f * std::atan(std::tan(glm::radians(21.0f)) * size.y / size.x)));
    const glm::vec3 eye(0.0f, 3.2f, -5.5f), target(0.0f, 0.3f, 2.0f);
    camera->transform()->SetPosition(eye);
    camera->transform()->SetRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));

    // Collects model paths from both groups and skips repeats, so a model used twice is rendered
    // once.
    std::vector<std::string> models;
    for (int group = 1; group <= 2; ++group)
        for (const SkinDataPtr& skin :
             Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(group))->_skins)
            if (std::find(models.begin(), models.end(), skin->ModelPath()) == models.end())
                models.push_back(skin->ModelPath());
    constexpr int CROP = 150, ACROSS = 5;
    PixelImage sheet;
    sheet.width = CROP * ACROSS;
    // Rounds up to whole rows: 7 models give (7 + 4) / 5 = 2 rows, 300 pixels high.
    sheet.height = CROP * static_cast<int>((models.size() + ACROSS - 1) / ACROSS);
    // Filling with 255 leaves cells without a model white and opaque.
    sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 255);
    for (size_t m = 0; m < models.size(); ++m) {
        GameObject* form = Instantiate(*Resources::LoadPrefab(models[m]));
        tw->Frame();
        renderer->Render(tw->world, window->drawableSize());
        PixelImage frame;
        ASSERT_TRUE(renderer->ReadPixels(frame));
        // The pixels are already read, so the form can go. The frame after it lets the removal
        // take effect before the next model is drawn.
        Destroy(form);
        tw->Frame();

        int count = 0, x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const glm::vec3 c(frame.At(x, y));
                // The tolerance of 40 absorbs small colour differences; anything further from the
                // background belongs to the form.
                if (glm::distance(c, glm::vec3(140, 199, 242)) < 40.0f) continue;
                ++count;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        EXPECT_GT(count, 500) << models[m] << ": big enough to read";
        // Without a single drawn pixel the box is still inside out and its size means nothing.
        if (count) {
            EXPECT_LT(count, 0.85 * (x1 - x0 + 1) * (y1 - y0 + 1)) << models[m] << ": no bare block";
        }
        // Centres the crop on the form's box: edges 250 and 310 have their middle at 280, so the
        // crop starts at 280 - 75 = 205.
        const int cx = (x0 + x1) / 2 - CROP / 2, cy = (y0 + y1) / 2 - CROP / 2;
        const int sx = static_cast<int>(m % ACROSS) * CROP, sy = static_cast<int>(m / ACROSS) * CROP;
        for (int y = 0; y < CROP; ++y)
            for (int x = 0; x < CROP; ++x) {
                // A crop that reaches past the frame repeats the edge pixels instead of reading
                // outside it.
                const int fx = std::clamp(cx + x, 0, frame.width - 1),
                          fy = std::clamp(cy + y, 0, frame.height - 1);
                const glm::u8vec4 c = frame.At(fx, fy);
                // Four bytes to a pixel, rows one after another across the whole sheet.
                const size_t at = static_cast<size_t>(((sy + y) * sheet.width + sx + x) * 4);
                for (int k = 0; k < 4; ++k) sheet.rgba[at + static_cast<size_t>(k)] = c[k];
            }
    }
    if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"))
        WritePng(sheet, std::string(dir) + "/RaceDistance.png");
}

// Exactly one side does the work: with a display the fixture's tests run and this one is skipped,
// without one it is the other way round. The filter needs the dot after AnimalPictures, so the new
// process does not pick this test and start itself again.
TEST(AnimalPicturesUnderXvfb, RunsTheWindowedSuite) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "a display is present; the suite runs directly";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(XvfbRun::Run(XvfbRun::SelfPath() + " --gtest_filter='AnimalPictures.*' --gtest_brief=1"), 0);
}
