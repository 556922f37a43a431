// What a player sees from launch to the start screen, in the scenes the
// game builds: the splash, the consent card, the roll and the HUD.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/core/Time.h"
#include "engine/render/internal/UiPainter.h"
#include "engine/ui/Text.h"
#include "game/control/RaceManager.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/StartView.h"
#include "game/screens/UIManager.h"
#include "game/shell/GameManager.h"
#include "sdk/clients/ConsentCard.h"

namespace {

SplashScreen* Splash() { return GameManager::Instance()->_splashScreen.Get(); }

bool Rolling() {
    UIManager* ui = UIManager::Instance();
    StartView* roll = ui ? ui->StartView() : nullptr;
    return roll && roll->gameObject()->activeInHierarchy() && roll->IsRolling();
}

// Vertices of the frame's UI drawn under the splash's wipe.
int MaskedVertices(ShippedGame& game) {
    Engine::UiPainter painter;
    Engine::UiDrawList list;
    painter.Paint(game.world(), {1080, 1920}, nullptr, list);
    int n = 0;
    for (const Engine::UiVertex& v : list.vertices()) n += v.mask.w > 0.5f;
    return n;
}

}  // namespace

// A first launch whose player reads the consent card for a while: the open-ad
// wait runs out behind it and the level loads, but the roll waits for the
// player to see it.
TEST(LaunchFlow, TheFirstRollPlaysOnlyOnceTheConsentCardAndTheSplashAreGone) {
    ShippedGame game;
    ASSERT_TRUE(game.RunUntil([] { return QuillmoorSDK::ConsentCard::Current() != nullptr; }, 2.0));
    bool rolledHidden = false;
    for (int i = 0; i < 12 * 60; ++i) {
        rolledHidden |= Rolling();
        game.Frame();
    }
    ASSERT_NE(RaceManager::Instance()->CurrentLevel(), nullptr) << "the open-ad wait ran out behind the card";
    ASSERT_TRUE(game.Tap(QuillmoorSDK::ConsentCard::Current()->consentButton()));
    ASSERT_TRUE(game.RunUntil([] { return !Splash()->IsShowing() || Rolling(); }, 5.0));
    EXPECT_FALSE(rolledHidden);
    EXPECT_FALSE(Splash()->IsShowing()) << "the roll began behind the splash";
    EXPECT_EQ(game.FindButton("BtnStart"), nullptr);
    EXPECT_TRUE(game.RunUntil([] { return Rolling(); }, 1.0));
    EXPECT_TRUE(game.ReachStartScreen(5.0));
}

// The consent card comes up while the boot scene is still loaded (for a
// while on a slow phone or in a browser): a tap there answers it.
TEST(LaunchFlow, TheConsentCardAnswersATapWhileTheBootSceneIsLoaded) {
    ShippedGame game;
    ASSERT_TRUE(game.RunUntil([] { return QuillmoorSDK::ConsentCard::Current() != nullptr; }, 2.0));
    ASSERT_EQ(game.world().activeScene()->buildIndex(), 0) << "the card came after the boot scene";
    ASSERT_TRUE(game.Tap(QuillmoorSDK::ConsentCard::Current()->consentButton()));
    EXPECT_TRUE(game.RunUntil([] { return QuillmoorSDK::ConsentCard::Current() == nullptr; }, 1.0));
}

// The HUD tells of the level only once it has loaded, whatever came before it.
TEST(LaunchFlow, TheHudNeverShowsAnotherLevelThanThePlayersOwn) {
    ShippedGame::Options options;
    options.startLevel = 40;
    ShippedGame game(options);
    std::vector<std::string> stale;
    auto look = [&] {
        if (auto* consent = QuillmoorSDK::ConsentCard::Current();
            consent && game.WhyNotPressable(consent->consentButton()).empty())
            game.Tap(consent->consentButton());
        // A player past level 3 first sees the rating request and the zoo tutorial.
        if (Engine::Button* later = game.FindButton("RateView/BtnClose");
            later && game.WhyNotPressable(later).empty())
            game.Tap(later);
        if (Engine::Button* tutorial = game.FindButton("TutorialZoo");
            tutorial && game.WhyNotPressable(tutorial).empty())
            game.Tap(tutorial);
        if (Splash()->IsShowing() && Splash()->_splashMaterial->GetFloat(SplashScreen::PERCENT) >= 1.0f)
            return false;
        for (const char* path :
             {"ControlsCanvas/TextLevel", "ProgressBar/LevelNow/Text", "ProgressBar/LevelNext/Text"})
            if (Engine::GameObject* go = game.Find(path))
                if (const std::string& t = go->GetComponent<Engine::Text>()->text;
                    t != "Level 40" && t != "40" && t != "41")
                    stale.push_back(std::string(path) + " \"" + t + "\"");
        return false;
    };
    game.RunUntil(look, 2.0);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            look();
            return game.FindButton("BtnStart") != nullptr;
        },
        30.0));
    EXPECT_TRUE(stale.empty()) << stale.front();
    EXPECT_TRUE(game.ShowsText("Level 40"));
}

// The splash's title and loading label lie on its cover: masked by its wipe
// while it moves, and never drawn once it has gone.
TEST(LaunchFlow, TheSplashContentsAreMaskedByTheWipeAndGoneWithIt) {
    ShippedGame game;
    ASSERT_TRUE(game.ReachStartScreen());
    SplashScreen* splash = Splash();
    EXPECT_EQ(MaskedVertices(game), 0);
    splash->ShowSplashScreen(
        false, [] {}, 0.5f);  // uncovering what is uncovered changes nothing
    game.Frame();
    EXPECT_EQ(MaskedVertices(game), 0);

    splash->ShowSplashScreen(
        true, [] {}, 1.0f);
    game.Run(0.5);
    EXPECT_GT(MaskedVertices(game), 0);
    game.Run(0.6);
    splash->ShowSplashScreen(
        false, [] {}, 0.5f);
    game.Run(0.25);
    EXPECT_GT(MaskedVertices(game), 0);
    game.Run(0.4);
    EXPECT_FALSE(splash->IsShowing());
    EXPECT_EQ(MaskedVertices(game), 0);
}
