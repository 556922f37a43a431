// The pictures rendered from the models, drawn by the real popups in a real
// window over a long session: the results' unlock tile for every animal to
// unlock, the pet list's pictures and the new-pet popup's turning model, with
// the picture atlas filled and flushed again and again by other pictures on
// the way. Every picture drawn must show its model: never plain white, a
// single flat colour or box, or cut at its edges. Runs under Xvfb through
// PicturesUnderXvfb; FORMDASH_TEST_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/ObjectImage.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/window/Window.h"
#include "game/pets/PetDataSO.h"
#include "game/screens/EndView.h"
#include "game/screens/ItemPetView.h"
#include "game/screens/NewPetView.h"
#include "game/screens/PetView.h"
#include "screens/ScreensFixture.h"
#include "support/XvfbRun.h"

using Engine::PixelImage;

namespace {

// What a picture on the screen shows, judged against the colour at its
// corner (what it stands on); `edges`: also whether it is cut at its edges.
std::string Judge(const PixelImage& image, const Engine::Rect& canvasRect, float scale, bool edges = true) {
    const int x0 = static_cast<int>(std::ceil(canvasRect.x * scale)), x1 = static_cast<int>((canvasRect.x + canvasRect.width) * scale);
    const int y0 = image.height - static_cast<int>((canvasRect.y + canvasRect.height) * scale);
    const int y1 = image.height - static_cast<int>(std::ceil(canvasRect.y * scale));
    if (x0 < 0 || y0 < 0 || x1 > image.width || y1 > image.height || x1 - x0 < 16 || y1 - y0 < 16) return "off screen";
    const glm::vec3 behind = glm::vec3(image.At(x0, y0)) / 255.0f;  // the corner: what the picture stands on
    int all = 0, drawn = 0, white = 0, ring = 0, ringDrawn = 0;
    std::set<int> colours;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec3 c = glm::vec3(image.At(x, y)) / 255.0f;
            ++all;
            white += glm::all(glm::greaterThan(c, glm::vec3(0.94f)));
            const bool isDrawn = glm::distance(c, behind) > 0.12f;
            drawn += isDrawn;
            if (isDrawn) colours.insert(int(c.r * 15.0f) << 8 | int(c.g * 15.0f) << 4 | int(c.b * 15.0f));
            if (x < x0 + 2 || x >= x1 - 2 || y < y0 + 2 || y >= y1 - 2) {
                ++ring;
                ringDrawn += isDrawn;
            }
        }
    if (white > 0.9 * all) return "plain white";
    if (drawn < 0.06 * all) return "nothing drawn";
    if (drawn > 0.9 * all || colours.size() < 5) return "a flat box";
    if (edges && ringDrawn > 0.04 * ring) return "cut at its edges";
    return "";
}

class Pictures : public ScreensTest {
protected:
    void SetUp() override {
        if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; PicturesUnderXvfb runs this suite";
        ScreensTest::SetUp();
        std::string error;
        window = Engine::Window::Open({}, error);
        ASSERT_TRUE(window) << error;
        renderer = Engine::GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        Engine::SpriteAtlas::SetRenderer(renderer.get());
        Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>()->backgroundColor = {0.3f, 0.6f, 0.9f, 1};
        auto* sun = Engine::GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Engine::Light>();
        // Pictures of other screens, each new, that fill the atlas when shown.
        filler = Engine::UiFactory::Stretch(host->_overLay.Get(), "Filler");
        for (int i = 0; i < 40; ++i) {
            auto* go = Engine::UiFactory::Rect(filler->transform(), "Fill" + std::to_string(i), {0, 0}, {20, 20}, {8, 8});
            fillers.push_back(Engine::UiFactory::AddImage(go, glm::vec4(1.0f)));
        }
        filler->SetActive(false);
    }
    void TearDown() override {
        Engine::SpriteAtlas::SetRenderer(nullptr);
        if (window) ScreensTest::TearDown();
    }
    PixelImage Draw(const std::string& name = "") {
        Frame();
        renderer->Render(tw->world, window->drawableSize());
        PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        window->Present();
        if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"); dir && !name.empty())
            Engine::WritePng(image, std::string(dir) + "/" + name + ".png");
        return image;
    }
    // One frame in which 40 new pictures of 300x300 pixels are drawn: more
    // than the atlas holds beside the rest.
    void FillTheAtlas() {
        for (Engine::Image* image : fillers)
            image->sprite = Engine::SpriteAtlas::CreateProcedural("Filler" + std::to_string(serial++), {300, 300},
                                                                   "gradient(#336699, #99ccff)");
        filler->SetActive(true);
        Draw();
        filler->SetActive(false);
    }
    // Judges every active picture of `images`, as drawn on `shot`; a picture
    // that waits for the atlas's flush is not drawn in this frame and is
    // judged in the next. Returns how many were judged.
    int Check(const std::vector<Engine::Image*>& images, const std::string& what) {
        PixelImage shot = Draw(what);
        if (Engine::SpriteAtlas::IsWaitingForSpace()) shot = Draw(what);
        int judged = 0;
        for (Engine::Image* image : images) {
            if (!image->isActiveAndEnabled() || !image->sprite) continue;
            const Engine::Rect r = static_cast<Engine::RectTransform*>(image->transform())->worldRect();
            if (Clipped(image, r)) continue;
            EXPECT_EQ(Judge(shot, r, 0.5f), "") << what << ": " << image->sprite->name;
            ++judged;
        }
        return judged;
    }
    // Outside the scroll view's window: not all of it is meant to show.
    static bool Clipped(Engine::Image* image, const Engine::Rect& r) {
        for (Engine::GameObject* go = image->gameObject(); go; go = go->parentObject())
            if (go->GetComponent<Engine::RectMask2D>()) {
                const Engine::Rect m = static_cast<Engine::RectTransform*>(go->transform())->worldRect();
                if (r.x < m.x || r.y < m.y || r.x + r.width > m.x + m.width || r.y + r.height > m.y + m.height) return true;
            }
        return false;
    }

    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::GlRenderer> renderer;
    Engine::GameObject* filler = nullptr;
    std::vector<Engine::Image*> fillers;
    int serial = 0;
};

}  // namespace

TEST_F(Pictures, EveryUnlockTileAndPetPictureShowsItsModelOverALongSession) {
    const int flushesBefore = Engine::PictureAtlas::Get().flushCount();
    int unlockTiles = 0, petPictures = 0;
    // Every level with an unlock panel, twice over (both skin groups), the
    // pet list after every third result, the atlas filled every second level.
    for (int group = 1; group <= 2; ++group) {
        race->SetSkinGroup(Engine::Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(group)));
        for (int finished = 1; finished <= 25; ++finished) {
            if (finished % 2 == 0) FillTheAtlas();
            UserData::SetCurrentLevel(finished + 1);
            host->ShowEndView(2);
            EndView* view = host->EndView();
            Run(2.2);  // the unlock panel is in, the silhouette not filled yet
            unlockTiles += Check({view->_unlockImg[1].Get()}, finished == 3 ? "Unlock-dark" : "");
            Run(2.3);  // the fill has run
            unlockTiles += Check({view->_unlockImg[1].Get(), view->_unlockImg[0].Get()},
                                 finished == 4 ? "Unlock-" + std::to_string(group) : "");
            view->OnClickHide(false);
            Run(0.3);
            if (finished % 3 == 0) {
                host->ShowPetView();
                Run(0.5);
                std::vector<Engine::Image*> pictures;
                for (ItemPetView* row : host->PetView()->gameObject()->GetComponentsInChildren<ItemPetView>())
                    pictures.push_back(row->_imgPreview.Get());
                petPictures += Check(pictures, finished == 24 ? "PetList" : "");
                host->PetView()->OnClickHide(false);
                Run(0.3);
            }
        }
    }
    EXPECT_GE(Engine::PictureAtlas::Get().flushCount() - flushesBefore, 10) << "the atlas was filled and flushed";
    EXPECT_GE(unlockTiles, 2 * 25 * 3);
    EXPECT_GE(petPictures, 2 * 8 * 3);
}

TEST_F(Pictures, TheNewPetPopupTurnsThePetsOwnModel) {
    auto pets = PetDataSO::Load();
    host->ShowNewPetView(pets->Data()[2], false);
    Run(0.6);
    auto* live = host->NewPetView()->gameObject()->GetComponentInChildren<Engine::ObjectImage>();
    ASSERT_NE(live, nullptr);
    const Engine::Rect r = static_cast<Engine::RectTransform*>(live->transform())->worldRect();
    // The picture stands on the round stand, which its corners do not reach.
    const PixelImage front = Draw("NewPet-front");
    EXPECT_EQ(Judge(front, r, 0.5f, false), "");
    Run(1.25);  // a quarter turn later: the same pet from its side
    const PixelImage side = Draw("NewPet-side");
    EXPECT_EQ(Judge(side, r, 0.5f, false), "");
    int changed = 0;
    for (int y = 0; y < side.height; y += 2)
        for (int x = 0; x < side.width; x += 2) {
            const glm::vec2 canvas(x / 0.5f, (side.height - y) / 0.5f);
            if (!r.Contains(canvas)) continue;
            changed += glm::distance(glm::vec3(front.At(x, y)), glm::vec3(side.At(x, y))) > 30.0f;
        }
    EXPECT_GT(changed, 200) << "the model turned";
}

TEST(PicturesUnderXvfb, RunsTheWindowedSuite) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "a display is present; the suite runs directly";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(XvfbRun::Run(XvfbRun::SelfPath() + " --gtest_filter='Pictures.*' --gtest_brief=1"), 0);
}
