// The shipped-game harness boots the game's own scenes and presses its real buttons.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/ui/Button.h"
#include "game/control/RaceManager.h"

TEST(ShippedGame, BootsToTheStartScreenAndAPressOfStartBeginsTheRace) {
    // Each test owns its own harness, which boots a new world in its constructor and quits it when
    // the test ends.
    ShippedGame game;
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_EQ(game.world().activeScene()->buildIndex(), 1);
    EXPECT_TRUE(game.ShowsText("START"));
    ASSERT_TRUE(game.Press("BtnStart"));
    EXPECT_TRUE(game.RunUntil([] { return RaceManager::Instance()->IsRacing(); }, 5.0));
    EXPECT_GT(game.Plays(), 0);
    // The message is streamed only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST(ShippedGame, FindsByPathAndRefusesAHiddenOrCoveredButton) {
    ShippedGame game;
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_NE(game.Find("StartGroup/BtnStart"), nullptr);
    EXPECT_EQ(game.Find("InGameCV/BtnStart"), nullptr);
    // The second argument admits inactive objects. Press looks the button up among the active ones
    // only, so the same name fails there.
    EXPECT_NE(game.Find("BtnReplay", true), nullptr);
    EXPECT_FALSE(game.Press("BtnReplay"));  // hidden before the race
    ASSERT_TRUE(game.Press("BtnSetting"));
    // The press itself runs just two frames; this second gives the popup time to open.
    game.Run(1.0);
    EXPECT_FALSE(game.OpenPopupNames().empty());
    // The settings popup now lies over the start button.
    EXPECT_NE(game.WhyNotPressable(game.FindButton("BtnStart")).find("covered"), std::string::npos);
}

TEST(ShippedGame, ARelaunchKeepsTheSavedProgress) {
    ShippedGame::Options options;
    options.startLevel = 3;
    ShippedGame game(options);
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_EQ(RaceManager::Instance()->LoadedLevel(), 3);
    game.Relaunch();
    // Relaunch replaces the world, so the start screen has to be reached again.
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_EQ(RaceManager::Instance()->LoadedLevel(), 3);
}
