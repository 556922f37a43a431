// The in-race boost as the game builds it: the first one is free, the next
// one is unlocked by a rewarded ad, and the unlock plays the highlight.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/control/HighlightPulse.h"
#include "game/control/PlayerInput.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/AdCard.h"

TEST(InRaceBoost, AnAdUnlocksTheNextBoostAndPlaysTheHighlight) {
    ShippedGame::Options options;
    options.startLevel = 4;  // the first level with the boost
    options.configure = [](QuillmoorSDK::SDKSettings& s) { s.rewardedSeconds = 2.0; };
    ShippedGame game(options);
    ASSERT_TRUE(game.ReachStartScreen());
    ASSERT_TRUE(game.Press("BtnStart"));
    ASSERT_TRUE(
        game.RunUntil([&] { return game.WhyNotPressable(game.FindButton("BtnBoostInRace")).empty(); }, 5.0));
    ASSERT_TRUE(game.Press("BtnBoostInRace"));  // the first boost is free
    EXPECT_EQ(QuillmoorSDK::AdCard::Current(), nullptr);

    ASSERT_TRUE(
        game.RunUntil([&] { return game.WhyNotPressable(game.FindButton("BtnBoostInRace")).empty(); }, 10.0));
    auto* pulse = game.Find("BoostNotify")->GetComponent<HighlightPulse>();
    EXPECT_EQ(pulse->_ring->color.a, 0.0f);
    ASSERT_TRUE(game.Press("BtnBoostInRace"));
    ASSERT_TRUE(game.RunUntil([] { return QuillmoorSDK::AdCard::Current() != nullptr; }, 2.0));
    ASSERT_TRUE(game.RunUntil([] { return QuillmoorSDK::AdCard::Current()->IsComplete(); }, 5.0));
    ASSERT_TRUE(game.Tap(QuillmoorSDK::AdCard::Current()->closeButton()));
    game.Run(0.1);
    EXPECT_TRUE(pulse->_animator->IsInState(HighlightPulse::STATE));
    EXPECT_GT(pulse->_ring->color.a, 0.5f);
    EXPECT_FALSE(game.Find("BtnBoostInRace/AdIcon")) << "the ad icon stays after the ad";
    game.Run(1.0);
    EXPECT_EQ(pulse->_ring->color.a, 0.0f);  // one pulse
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}
