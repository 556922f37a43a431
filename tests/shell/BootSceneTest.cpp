// The boot scene as the game builds it: the splash's loading label, the
// ad-display check and the direct MREC beside the shell.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "sdk/AppOpenAdManager.h"
#include "sdk/CheckQC.h"
#include "sdk/MrecAdmob.h"
#include "sdk/SDKSettings.h"

TEST(BootScene, TheSplashLabelCyclesWhileLoading) {
    ShippedGame::Options options;
    options.configure = [](QuillmoorSDK::SDKSettings& s) { s.consentRegion = "other"; };  // no consent card
    ShippedGame game(options);
    auto* label = game.Find("SplashCanvas/TextLoading")->GetComponent<Engine::Text>();
    std::vector<std::string> seen;
    // The samples fall 0.125, 0.375, 0.625 and 0.875 s into the run, in the middle of each quarter
    // second, so a frame more or less does not change the text seen.
    game.Run(0.125);  // sample between the changes
    for (int i = 0; i < 4; ++i) {
        seen.push_back(label->text);
        game.Run(0.25);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading..."}));
}

TEST(BootScene, AFreshInstallSeedsTheAdCheckAndAFetchOverwritesIt) {
    ShippedGame::Options options;
    options.remoteValues = R"({"hien_qc": false})";
    ShippedGame game(options);
    // One frame is enough for the seeding but comes before the fetched values are stored, so both
    // states can be checked in turn.
    game.Frame();
    ASSERT_NE(QuillmoorSDK::CheckQC::Instance(), nullptr);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("remote_check_qc"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("hien_qc"), 1);  // the authored switch
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("hien_qc"), 0);
    // The check follows the stored value as it is now, not the switch authored in the scene.
    EXPECT_FALSE(QuillmoorSDK::CheckQC::Instance()->CheckCondition());
}

TEST(BootScene, TheAppOpenManagerShowsAndHidesTheDirectMrec) {
    ShippedGame game;
    ASSERT_TRUE(game.ReachStartScreen());
    auto* appOpen = QuillmoorSDK::AppOpenAdManager::Instance();
    QuillmoorSDK::MrecAdmob* mrec = appOpen->_mrecAdmob.Get();
    ASSERT_NE(mrec, nullptr);
    // The ad is loaded once. The calls to ActiveMrec below hide it and bring it back without
    // another load, each followed by a frame before the screen is read.
    mrec->LoadAdMrec();
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Test MREC ad"); }, 3.0));
    appOpen->ActiveMrec(false);
    game.Frame();
    EXPECT_FALSE(game.ShowsText("Test MREC ad"));
    appOpen->ActiveMrec(true);
    game.Frame();
    EXPECT_TRUE(game.ShowsText("Test MREC ad"));
}
