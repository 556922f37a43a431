// The mode choice as the game builds it: the MODE button on the start screen
// opens the popup, and the second skin group can be picked.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/resources/Resources.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/race/SkinGroupSO.h"
#include "game/screens/UIManager.h"

TEST(ModeChoice, ModeOpensThePopupAndTheSecondGroupIsWornAfterClosing) {
    ShippedGame game;
    ASSERT_TRUE(game.ReachStartScreen());
    const std::string first = RaceManager::Instance()->SkinGroup()->Name();
    ASSERT_TRUE(game.Press("BtnChooseMode"));
    game.Run(0.6);
    ASSERT_EQ(game.OpenPopupNames().back(), "ChooseModeView");
    ASSERT_TRUE(game.Press("ChooseModeView/BtnMode2"));
    EXPECT_EQ(UserData::CurrentSkin(), 2);  // stored at the press
    ASSERT_TRUE(game.Press("ChooseModeView/BtnClose"));
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_NE(RaceManager::Instance()->SkinGroup()->Name(), first);
    EXPECT_EQ(RaceManager::Instance()->SkinGroup()->Name(),
              Engine::Resources::Load<SkinGroupSO>(SkinGroupSO::PathFor(2))->Name());
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();

    // Back and forth before closing changes nothing.
    ASSERT_TRUE(game.Press("BtnChooseMode"));
    game.Run(0.6);
    ASSERT_TRUE(game.Press("ChooseModeView/BtnMode1"));
    ASSERT_TRUE(game.Press("ChooseModeView/BtnMode2"));
    const int loaded = RaceManager::Instance()->LoadedLevel();
    ASSERT_TRUE(game.Press("ChooseModeView/BtnClose"));
    game.Run(1.0);
    EXPECT_FALSE(game.FindButton("BtnStart") == nullptr) << "the level was reloaded";
    EXPECT_EQ(RaceManager::Instance()->LoadedLevel(), loaded);
}

TEST(ModeChoice, TheRemoteSwitchHidesModeButton) {
    ShippedGame::Options options;
    options.remoteValues = R"({"enable_choose_mode": false})";
    ShippedGame game(options);
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_EQ(game.FindButton("BtnChooseMode"), nullptr);
}
