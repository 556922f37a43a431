// The pictures rendered from the models, as the shipped game draws them in a
// real window over a long session: the results' unlock tile of every animal
// to unlock, the pet list's pictures and the new-pet popup's turning model,
// in both skin groups, while the race, the buttons and the popups fill the
// picture atlas and it is flushed again and again. Every picture drawn must
// show its model: never plain white, a single flat colour or box, or cut at
// its edges. Runs under Xvfb through PicturesUnderXvfb;
// FORMDASH_TEST_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "ShippedGame.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ObjectImage.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/internal/PictureAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/window/Window.h"
#include "game/foundation/UserData.h"
#include "game/pets/ItemPetView.h"
#include "game/pets/NewPetView.h"
#include "game/pets/PetView.h"
#include "game/screens/EndView.h"
#include "game/screens/UIManager.h"
#include "support/XvfbRun.h"

using Engine::PixelImage;

namespace {

// What a picture on the screen shows, judged against the colour at its
// corner (what it stands on); `edges`: also whether it is cut at its edges.
std::string Judge(const PixelImage& image, const Engine::Rect& canvasRect, float scale, bool edges = true) {
    const int x0 = static_cast<int>(std::ceil(canvasRect.x * scale)),
              x1 = static_cast<int>((canvasRect.x + canvasRect.width) * scale);
    const int y0 = image.height - static_cast<int>((canvasRect.y + canvasRect.height) * scale);
    const int y1 = image.height - static_cast<int>(std::ceil(canvasRect.y * scale));
    if (x0 < 0 || y0 < 0 || x1 > image.width || y1 > image.height || x1 - x0 < 16 || y1 - y0 < 16)
        return "off screen";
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
    if (edges && x0 > 0 && y0 > 0 && x1 < image.width && y1 < image.height) {
        // The pixels just around it show what it stands on: a line there is
        // the edge of another picture bleeding in.
        int run = 0, longest = 0;
        auto visit = [&](int x, int y) {
            const bool isDrawn = glm::distance(glm::vec3(image.At(x, y)) / 255.0f, behind) > 0.12f;
            run = isDrawn ? run + 1 : 0;
            longest = std::max(longest, run);
        };
        for (int row : {y0 - 1, y1}) {
            run = 0;
            for (int x = x0; x < x1; ++x) visit(x, row);
        }
        for (int column : {x0 - 1, x1}) {
            run = 0;
            for (int y = y0; y < y1; ++y) visit(column, y);
        }
        if (longest >= 6) return "a line along its edge";
    }
    return "";
}

constexpr int kDrawEvery = 20;  // frames between the session's drawn frames

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; PicturesUnderXvfb runs this suite";
        std::string error;
        window = Engine::Window::Open({}, error);
        ASSERT_TRUE(window) << error;
        renderer = Engine::GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        Engine::SpriteAtlas::SetRenderer(renderer.get());  // as the windowed game does before it boots
    }
    void TearDown() override { Engine::SpriteAtlas::SetRenderer(nullptr); }

    // The shipped game, drawn every few frames as a (slow) phone would.
    std::unique_ptr<ShippedGame> Launch(ShippedGame::Options options = {}) {
        // The game boots in a world the window shows, as the windowed game does.
        options.beforeBoot = [this, before = std::move(options.beforeBoot)] {
            window->Show(Engine::World::Current());
            if (before) before();
        };
        options.afterFrame = [this] {
            if (++frames % kDrawEvery == 0 && game) renderer->Render(game->world(), window->drawableSize());
        };
        auto launched = std::make_unique<ShippedGame>(std::move(options));
        game = launched.get();
        return launched;
    }

    PixelImage Draw(const std::string& name = "") {
        renderer->Render(game->world(), window->drawableSize());
        PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        window->Present();
        if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"); dir && !name.empty())
            Engine::WritePng(image, std::string(dir) + "/" + name + ".png");
        return image;
    }
    // Screen pixels per unit of the canvas the object is drawn on.
    static float Scale(const Engine::Component* c) {
        Engine::Canvas* canvas = const_cast<Engine::Component*>(c)->GetComponentInParent<Engine::Canvas>();
        return canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    }

    // Judges every shown picture of `images` as the next frame draws it; a
    // picture that waits for the atlas's flush is left out of that frame and
    // judged in the one after. Returns how many were judged.
    int Check(const std::vector<Engine::Image*>& images, const std::string& what, bool edges = true) {
        PixelImage shot = Draw(what);
        if (Engine::SpriteAtlas::IsWaitingForSpace()) shot = Draw(what);
        int judged = 0;
        for (Engine::Image* image : images) {
            if (!image || !image->isActiveAndEnabled() || !image->sprite) continue;
            const Engine::Rect r = static_cast<Engine::RectTransform*>(image->transform())->worldRect();
            if (Clipped(image, r)) continue;
            EXPECT_EQ(Judge(shot, r, Scale(image), edges), "") << what << ": " << image->sprite->name;
            ++judged;
        }
        return judged;
    }
    // Outside the scroll view's window: not all of it is meant to show.
    static bool Clipped(Engine::Image* image, const Engine::Rect& r) {
        for (Engine::GameObject* go = image->gameObject(); go; go = go->parentObject())
            if (go->GetComponent<Engine::RectMask2D>()) {
                const Engine::Rect m = static_cast<Engine::RectTransform*>(go->transform())->worldRect();
                if (r.x < m.x || r.y < m.y || r.x + r.width > m.x + m.width ||
                    r.y + r.height > m.y + m.height)
                    return true;
            }
        return false;
    }

    // The new-pet popup's picture: the pet's own model, turning.
    void CheckTheNewPet(int& pictures) {
        auto* live =
            UIManager::Instance()->NewPetView()->gameObject()->GetComponentInChildren<Engine::ObjectImage>();
        ASSERT_NE(live, nullptr);
        const Engine::Rect r = static_cast<Engine::RectTransform*>(live->transform())->worldRect();
        const std::string pet = std::to_string(UserData::CurrentLevel());
        // The picture stands on the round stand, which its corners do not reach.
        const PixelImage front = Draw("NewPet-" + pet + "-front");
        EXPECT_EQ(Judge(front, r, Scale(live), false), "") << "the new pet of level " << pet;
        game->Run(1.25);  // a quarter turn later: the same pet from its side
        const PixelImage side = Draw("NewPet-" + pet + "-side");
        EXPECT_EQ(Judge(side, r, Scale(live), false), "") << "the new pet of level " << pet << ", turned";
        int changed = 0;
        for (int y = 0; y < side.height; y += 2)
            for (int x = 0; x < side.width; x += 2) {
                const glm::vec2 canvas(x / Scale(live), (side.height - y) / Scale(live));
                if (!r.Contains(canvas)) continue;
                changed += glm::distance(glm::vec3(front.At(x, y)), glm::vec3(side.At(x, y))) > 30.0f;
            }
        EXPECT_GT(changed, 200) << "the model of level " << pet << "'s new pet turned";
        pictures += 2;
    }

    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::GlRenderer> renderer;
    ShippedGame* game = nullptr;
    long frames = 0;
};

bool Pressable(ShippedGame& game, const std::string& name) {
    Engine::Button* button = game.FindButton(name);
    return button && game.WhyNotPressable(button).empty();
}

}  // namespace

TEST_F(Pictures, EveryUnlockTileAndPetPictureTheGameDrawsShowsItsModelOverALongSession) {
    // The session fills the atlas around level 15; the second skin group,
    // picked after that, is drawn in an atlas flushed before.
    constexpr int kLevels = 24;
    constexpr int kSecondGroupFrom = 16;  // the player picks the second skin group before this level
    const int flushesBefore = Engine::PictureAtlas::Get().flushCount();
    auto owned = Launch();
    ShippedGame& shipped = *owned;
    int unlockTiles = 0, petPictures = 0, newPets = 0;
    int firstFlush = -1, unlockTilesBefore = 0,
        petPicturesBefore = 0;  // counts when the atlas was first flushed
    for (int played = 0; played < kLevels; ++played) {
        const int level = UserData::CurrentLevel();
        SCOPED_TRACE("level " + std::to_string(level));
        // The start screen, answering what comes over it.
        while (true) {
            ASSERT_TRUE(shipped.RunUntilAnswering(
                [&] {
                    return Pressable(shipped, "StartGroup/BtnStart") ||
                           Pressable(shipped, "RateView/BtnLater") ||
                           Pressable(shipped, "NewPetView/BtnClose");
                },
                60.0));
            if (Pressable(shipped, "StartGroup/BtnStart")) break;
            ASSERT_TRUE(shipped.RunUntilPopupsSettle());
            ASSERT_TRUE(shipped.Press(Pressable(shipped, "RateView/BtnLater") ? "RateView/BtnLater"
                                                                              : "NewPetView/BtnClose"));
            shipped.Run(0.5);
        }
        if (level == kSecondGroupFrom) {
            ASSERT_TRUE(shipped.Press("BtnChooseMode"));
            ASSERT_TRUE(shipped.RunUntilPressable("ChooseModeView/BtnMode2", 2.0));
            ASSERT_TRUE(shipped.RunUntilPopupsSettle());
            ASSERT_TRUE(shipped.Press("ChooseModeView/BtnMode2"));
            ASSERT_TRUE(shipped.Press("ChooseModeView/BtnClose"));
            ASSERT_TRUE(shipped.ReachStartScreen(10.0));
        }
        if (played % 3 == 2) {
            ASSERT_TRUE(shipped.Press("BtnPet"));
            ASSERT_TRUE(shipped.RunUntilPressable("PetView/BtnClose", 2.0));
            ASSERT_TRUE(shipped.RunUntilPopupsSettle());
            std::vector<Engine::Image*> pictures;
            for (ItemPetView* row :
                 UIManager::Instance()->PetView()->gameObject()->GetComponentsInChildren<ItemPetView>())
                pictures.push_back(row->_imgPreview.Get());
            petPictures += Check(pictures, played == kLevels - 1 ? "PetList" : "");
            ASSERT_TRUE(shipped.Press("PetView/BtnClose"));
            ASSERT_TRUE(shipped.ReachStartScreen(5.0));
        }

        if (Engine::PictureAtlas::Get().flushCount() > flushesBefore && firstFlush < 0) {
            firstFlush = played;
            unlockTilesBefore = unlockTiles;
            petPicturesBefore = petPictures;
        }
        ASSERT_TRUE(shipped.PlayToResults());
        EndView* results = UIManager::Instance()->EndView();
        Engine::CanvasGroup* unlock = results->_unlockGroup.Get();
        if (results->CurrentUnlock() && unlock) {
            // The tile in, before and after its fill has run.
            // (An interstitial may come over the results first: closed as a player would.)
            ASSERT_TRUE(shipped.RunUntilAnswering([&] { return unlock->alpha() >= 0.99f; }, 15.0))
                << "the unlock tile never came in";
            unlockTiles += Check({results->_unlockImg[1].Get()}, played == 2 ? "Unlock-before" : "");
            shipped.Run(1.6);
            unlockTiles +=
                Check({results->_unlockImg[1].Get(), results->_unlockImg[0].Get()},
                      played == 3 || played == kSecondGroupFrom + 2 ? "Unlock-" + std::to_string(level) : "");
        }
        ASSERT_TRUE(shipped.RunUntilPressable("EndView/BtnNoThanks", 15.0));
        ASSERT_TRUE(shipped.Press("EndView/BtnNoThanks"));
        shipped.Run(0.5);
        if (Pressable(shipped, "NewPetView/BtnClose") ||
            shipped.RunUntil([&] { return Pressable(shipped, "NewPetView/BtnClose"); }, 1.0)) {
            ASSERT_TRUE(shipped.RunUntilPopupsSettle());
            CheckTheNewPet(petPictures);
            ++newPets;
            ASSERT_TRUE(shipped.Press("NewPetView/BtnClose"));
            shipped.Run(0.6);  // it fades out
        }
    }
    const int flushes = Engine::PictureAtlas::Get().flushCount() - flushesBefore;
    std::printf(
        "pictures over %d levels: %d unlock tiles, %d pet pictures, %d new pets; %d atlas flushes, "
        "the first before level %d\n",
        kLevels, unlockTiles, petPictures, newPets, flushes, firstFlush + 1);
    ASSERT_GE(flushes, 1) << "the session never filled the atlas";
    EXPECT_GE(unlockTiles - unlockTilesBefore, 15) << "unlock tiles judged after the atlas was flushed";
    EXPECT_GE(petPictures - petPicturesBefore, 12) << "pet pictures judged after the atlas was flushed";
    EXPECT_GE(newPets, 4);
    EXPECT_TRUE(shipped.Errors().empty()) << shipped.Errors().front();
}

TEST(PicturesUnderXvfb, RunsTheWindowedSuite) {
    if (XvfbRun::HasDisplay()) GTEST_SKIP() << "a display is present; the suite runs directly";
    if (!XvfbRun::IsAvailable()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(XvfbRun::Run(XvfbRun::SelfPath() + " --gtest_filter='Pictures.*' --gtest_brief=1"), 0);
}
