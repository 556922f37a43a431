/*
 * Drives the results popup through the ScreensTest fixture, stepping time with Run and reading the
 * popup's own widgets after each step. Finish stores the level, opens the popup at a rank and
 * fills three medal slots; the tests then follow the fill, the wheel and the two buttons to the
 * coins paid and the next level loaded. Coins, level and the MREC switch live in UserData and
 * PlayerPrefs, so a test sets them before it opens the popup. Ads have to be loaded before the
 * bonus button can show one. The last test needs no popup: it reads the content behind it and
 * feeds it overlapping ranges.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/race/SkinDataSO.h"
#include "game/screens/BonusRotator.h"
#include "game/screens/EndView.h"
#include "game/screens/PlayerRankInfo.h"
#include "game/screens/PopupTemplates.h"
#include "screens/ScreensFixture.h"
#include "sdk/QM_Data.h"
#include "sdk/clients/AdCard.h"

using QuillmoorSDK::AdCard;

namespace {

class EndViewTest : public ScreensTest {
protected:
    // The results of finishing `finishedLevel` at `rank`, as the race director
    // opens them: the level is already advanced.
    EndView* Finish(int finishedLevel, int rank) {
        // The popup judges the level just finished, one below the stored one: Finish(25, 2) stores
        // 26 and must still fall in the range that ends at 25.
        UserData::SetCurrentLevel(finishedLevel + 1);
        host->ShowEndView(rank);
        EndView* view = host->EndView();
        // The missing flag in slot 0 matters: the first test expects that slot to hide its flag
        // image while the others show theirs.
        view->SetupPlayerMedal(0, "You", nullptr);
        view->SetupPlayerMedal(1, "Ana", Flag());
        view->SetupPlayerMedal(2, "Luis", Flag());
        return view;
    }
    static std::shared_ptr<Engine::Sprite> Flag() {
        auto flag = std::make_shared<Engine::Sprite>("ESP", glm::vec2(96, 64));
        flag->recipe = "hstripes(#aa151b, #f1bf00, #aa151b)";
        return flag;
    }
    // Looks at the group object's own active flag, so it says nothing of the parents or of the
    // group's alpha.
    bool WheelShown(EndView* v) const { return v->_bonusGroup->gameObject()->activeSelf(); }
    // The fill is read from the material, where 1 stands for the full 100 %.
    float Fill(EndView* v) const { return v->_fillMaterial->GetFloat(EndView::FILL_AMOUNT); }
    Engine::GameObject* View() const { return host->EndView()->gameObject(); }
};

}  // namespace

TEST_F(EndViewTest, TheRewardFollowsTheRankAndOnlyAWinCelebrates) {
    struct Case {
        int rank, reward;
        bool effect;
    };
    // Level 30 lies past the last unlock range, so no unlock panel gets in the way. Rank 1 comes
    // first on purpose for the effect check: the same popup is opened again for ranks 2 and 3,
    // which must switch the effect off again.
    for (Case c : {Case{1, 500, true}, Case{2, 400, false}, Case{3, 300, false}}) {
        EndView* view = Finish(30, c.rank);
        EXPECT_EQ(view->Reward(), c.reward) << c.rank;
        EXPECT_EQ(view->_textReward->text, "+" + std::to_string(c.reward));
        EXPECT_EQ(view->_effect->activeSelf(), c.effect) << c.rank;
        EXPECT_TRUE(view->IsDisplayed());
    }
    // Still the popup from the last pass, at rank 3; the names and flags are the ones Finish gave
    // it.
    EndView* view = host->EndView();
    auto* you = view->_playerRankInfo[0].Get();
    auto* bot = view->_playerRankInfo[1].Get();
    EXPECT_EQ(you->_name->text, "You");
    EXPECT_FALSE(you->_flag->gameObject()->activeSelf());
    EXPECT_EQ(bot->_name->text, "Ana");
    EXPECT_TRUE(bot->_flag->gameObject()->activeSelf());
    EXPECT_EQ(static_cast<Engine::RectTransform*>(bot->_name->transform())->anchoredPosition().x, 40.0f);
}

// Level 1 is the whole first range: the fill runs from 0 % to 100 %, the
// unlock line and sound follow, and the wheel comes at 6 s. The no-thanks
// button cannot be pressed before 3 s after that; it pays the plain reward
// and loads the next level.
TEST_F(EndViewTest, LevelOneUnlocksTheFirstAnimalThenNoThanksPaysThePlainReward) {
    WatchResets();
    // A start other than 0 shows that the reward is added to the coins: 100 + 500 for rank 1 gives
    // the 600 below.
    UserData::SetCoin(100);
    EndView* view = Finish(1, 1);
    ASSERT_NE(view->CurrentUnlock(), nullptr);
    EXPECT_EQ(view->CurrentUnlock()->AnimalType, Configs::ANIMAL_TYPE::MONKEY);
    EXPECT_EQ(view->_percentText->text, "0%");
    EXPECT_FALSE(view->_rankGroup->activeSelf());
    EXPECT_FALSE(WheelShown(view));

    // The fill ends at about 4 s: at 3.9 s it must still be strictly between empty and full, at
    // 4.1 s exactly full with the unlock line showing.
    Run(3.9);
    EXPECT_GT(Fill(view), 0.0f);
    EXPECT_LT(Fill(view), 1.0f);
    Run(0.2);
    EXPECT_EQ(Fill(view), 1.0f);
    EXPECT_EQ(view->_percentText->text, "100%");
    EXPECT_TRUE(view->_unlockText->gameObject()->activeSelf());
    EXPECT_EQ(view->_unlockText->text, "Monkey已解锁!");
    auto skin = race->SkinGroup()->GetSkins(Configs::ANIMAL_TYPE::MONKEY);
    EXPECT_EQ(Plays(skin->UnlockSound()->name()), 1);
    Run(1.85);  // 5.95 s
    EXPECT_FALSE(WheelShown(view));
    // Now at 6.05 s, just past the 6 s at which the wheel and the rank group replace the wait.
    Run(0.1);
    EXPECT_TRUE(WheelShown(view));
    EXPECT_TRUE(view->_rankGroup->activeSelf());

    Engine::Button* noThanks = FindButton(View(), "BtnNoThanks");
    // 6.05 + 2.8 = 8.85 s, short of the 9 s at which the button opens up; the next 0.3 s lead to
    // 9.15 s, past it.
    Run(2.8);
    EXPECT_FALSE(noThanks->IsInteractable());
    // A tap on the locked button has to be without effect, so the coins stay at 100.
    Tap(noThanks);
    EXPECT_EQ(UserData::Coin(), 100);
    Run(0.3);
    EXPECT_TRUE(noThanks->IsInteractable());
    Tap(noThanks);
    EXPECT_EQ(UserData::Coin(), 600);
    EXPECT_EQ(resets, 1);
    // The popup stops counting as displayed at the tap, while its object is checked only after the
    // exit animation has had 0.4 s.
    EXPECT_FALSE(view->IsDisplayed());
    Tap(noThanks);  // already closing
    EXPECT_EQ(UserData::Coin(), 600);
    Run(0.4);
    EXPECT_FALSE(View()->activeSelf());
}

TEST_F(EndViewTest, UnlockProgressAcrossARangeAndNoPanelAfterTheLastRange) {
    // Percentages before and after the fill for one finished level. In a range of n levels, the
    // k-th one runs from (k - 1) / n to k / n: level 8 is the second of 7-9, so 1/3 gives 33 % and
    // 2/3 gives 67 %.
    struct Case {
        int finished;
        const char* before;
        const char* after;
    };
    // WOLF 3-4 and EAGLE 7-9: ties round to even (50 % stays 50 %).
    for (Case c :
         {Case{3, "0%", "50%"}, Case{4, "50%", "100%"}, Case{7, "0%", "33%"}, Case{8, "33%", "67%"}}) {
        EndView* view = Finish(c.finished, 2);
        EXPECT_EQ(view->_percentText->text, c.before) << c.finished;
        // Past the 4 s fill, so the text has reached its end value before the next pass opens the
        // popup again.
        Run(4.1);
        EXPECT_EQ(view->_percentText->text, c.after) << c.finished;
    }
    // 25 is the last level of the last range and still has an animal; 26 is the first level
    // without one.
    EndView* view = Finish(25, 2);
    ASSERT_NE(view->CurrentUnlock(), nullptr);
    EXPECT_EQ(view->CurrentUnlock()->AnimalType, Configs::ANIMAL_TYPE::CHEETAH);

    // With nothing to unlock there is no fill to wait for, so the wheel is up at once, with no
    // time run.
    view = Finish(26, 2);
    EXPECT_EQ(view->CurrentUnlock(), nullptr);
    EXPECT_FALSE(view->_unlockGroup->gameObject()->activeSelf());
    EXPECT_TRUE(WheelShown(view));
}

// Watched to the end, the wheel's multiplier applies to the reward instead of
// it, and the popup closes two seconds later and loads the next level.
TEST_F(EndViewTest, ARewardedAdWatchedToTheEndMultipliesTheReward) {
    LoadAds();
    WatchResets();
    UserData::SetCoin(0);
    EndView* view = Finish(40, 1);
    // Level 40 has no unlock panel, so the wheel is there from the start and this only lets the
    // popup finish coming in before the tap.
    Run(0.6);
    // Fixing the phase and stopping the wheel makes the multiplier certain; the amounts below rest
    // on it being 2.
    view->_bonusRotator->SetPhase(0.0f);  // the pointer on the first segment
    view->_bonusRotator->EnableAnimation(false);
    ASSERT_EQ(view->_bonusRotator->Bonus(), 2);
    Tap(View(), "BtnBonus");
    EXPECT_FALSE(view->_bonusRotator->IsAnimating());
    Run(0.1);
    ASSERT_NE(AdCard::Current(), nullptr);
    AdCard::Current()->WatchToEnd();
    // 2 x 500 = 1000 from 0 coins. Paying the plain reward as well would give 1500.
    EXPECT_EQ(UserData::Coin(), 1000);
    EXPECT_EQ(view->_textReward->text, "+1000");
    Tap(View(), "BtnBonus");  // paid already: no second ad
    EXPECT_EQ(AdCard::Current(), nullptr);
    EXPECT_FALSE(FindButton(View(), "BtnNoThanks")->IsInteractable());
    // 1.8 s after the ad the next level must not have loaded yet; 0.3 s more passes the two-second
    // mark. The coins are read again there because closing must not pay a second time.
    Run(1.8);
    EXPECT_EQ(resets, 0);
    Run(0.3);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(UserData::Coin(), 1000);
    EXPECT_TRUE(std::find(Events("analytics").begin(), Events("analytics").end(), "Reward_endgame") !=
                Events("analytics").end());
}

// Not set up or failing to show: the wheel turns again at once. Closed early: no answer comes,
// the focus loss re-enabled the clicks, the wheel stays on its multiplier and
// both buttons still work.
TEST_F(EndViewTest, ARewardedAdNotReadyOrClosedEarlyLeavesBothButtonsUsable) {
    WatchResets();
    UserData::SetCoin(0);
    EndView* view = Finish(40, 2);
    Run(0.6);
    Tap(View(), "BtnBonus");  // the ads are not set up yet: as good as not ready
    EXPECT_TRUE(view->_bonusRotator->IsAnimating());
    EXPECT_TRUE(view->IsEnableClick());

    LoadAds();
    // From here an ad is loaded but refuses to show, a different path from the one above where
    // none was set up.
    network().switches().failShow = true;
    Tap(View(), "BtnBonus");
    // The failure is not expected within the tap itself, so time runs until the wheel turns again,
    // for at most 1.5 s.
    EXPECT_TRUE(RunUntil([&] { return view->_bonusRotator->IsAnimating(); }, 1.5));
    EXPECT_TRUE(view->IsEnableClick());
    network().switches().failShow = false;
    // The failed show used up the ad, so the next tap has to wait for a new one.
    ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(settings.rewarded.android); }, 5.0));
    view->_bonusRotator->SetPhase(0.5f);  // the middle segment
    // No time runs between setting the phase and the tap, so this is the multiplier the wheel must
    // stop on and keep.
    const int shown = view->_bonusRotator->Bonus();
    Tap(View(), "BtnBonus");
    Run(0.1);
    ASSERT_NE(AdCard::Current(), nullptr);
    AdCard::Current()->Close();
    Run(0.1);
    EXPECT_FALSE(view->_bonusRotator->IsAnimating());
    EXPECT_EQ(view->_bonusRotator->Bonus(), shown);
    EXPECT_TRUE(view->IsEnableClick());
    EXPECT_EQ(UserData::Coin(), 0);

    // Sits out the 3 s lock of the no-thanks button. The 400 below is the plain reward of rank 2,
    // with nothing from the wheel.
    Run(3.0);
    Tap(View(), "BtnNoThanks");
    EXPECT_EQ(UserData::Coin(), 400);
    EXPECT_EQ(resets, 1);
}

TEST_F(EndViewTest, WithTheMrecTheContentMakesRoomForItOnlyTheFirstTime) {
    // Without an MREC the authored layout stays, the title and wheel show.
    EndView* view = Finish(40, 1);
    // An empty list would let the comparison loops below pass without checking anything.
    ASSERT_FALSE(view->_listMoveY.empty());
    struct Placed {
        glm::vec2 position, size, scale;  // the panel's scale animates as the popup opens
    };
    // Reads the panels in list order, so the same index means the same panel in each snapshot.
    auto placed = [&] {
        std::vector<Placed> now;
        for (const EndView::MrecMove& move : view->_listMoveY)
            now.push_back(
                {move.rect->anchoredPosition(), move.rect->sizeDelta(), glm::vec2(move.rect->localScale())});
        return now;
    };
    const std::vector<Placed> authored = placed();
    EXPECT_TRUE(view->_title->activeSelf());
    EXPECT_TRUE(view->_wheel->activeSelf());

    Engine::PlayerPrefs::SetInt("show_mrec", 1);
    Finish(41, 1);
    const std::vector<Placed> moved = placed();
    for (size_t i = 0; i < authored.size(); ++i) {
        const EndView::MrecMove& move = view->_listMoveY[i];
        EXPECT_EQ(moved[i].position, authored[i].position + move.offset) << move.rect->gameObject()->name();
        EXPECT_EQ(moved[i].size, authored[i].size + move.grow) << move.rect->gameObject()->name();
        // The scale is compared only where the move sets one. A panel with factor 1 may be caught
        // in the opening animation, at a scale that says nothing about the move.
        if (move.scale != 1.0f) {
            EXPECT_EQ(moved[i].scale, glm::vec2(move.scale)) << move.rect->gameObject()->name();
        }
    }
    EXPECT_FALSE(view->_title->activeSelf());
    EXPECT_FALSE(view->_wheel->activeSelf());

    // A third opening with the MREC still on: adding the offsets again would put a panel at
    // authored + 2 x offset instead of where the second opening left it.
    Finish(42, 1);
    const std::vector<Placed> again = placed();
    for (size_t i = 0; i < authored.size(); ++i) {
        EXPECT_EQ(again[i].position, moved[i].position)
            << view->_listMoveY[i].rect->gameObject()->name() << " moves only once";
        EXPECT_EQ(again[i].size, moved[i].size);
    }
}

TEST(EndViewContent, TheResultsContentIsCheckedAndMatchesTheDesign) {
    auto node = Engine::Resources::ReadContent("Screens/EndView");
    ASSERT_TRUE(node);
    const PopupTemplates::EndViewContent content = PopupTemplates::ReadEndViewContent(*node);
    // The tiers are in rank order: the first entry pays rank 1.
    EXPECT_EQ(content.RewardTiers, (std::vector<int>{500, 400, 300}));
    ASSERT_EQ(content.UnlockRanges.size(), 8u);
    EXPECT_EQ(content.UnlockRanges.front().StartLevel, 1);
    EXPECT_EQ(content.UnlockRanges.back().EndLevel, 25);

    // The line breaks in this text count: the second range sits on its third line, which is the
    // place the error has to name. Level 4 belongs to both ranges, and that is the overlap.
    auto bad = Engine::ContentDocument::Parse(
        R"({"rewardTiers": [500, 400, 300], "wheelSegments": [2],
            "unlockRanges": [{"animal": "WOLF", "startLevel": 3, "endLevel": 4},
                             {"animal": "CAMEL", "startLevel": 4, "endLevel": 6}]})",
        "EndView.json");
    try {
        PopupTemplates::ReadEndViewContent(bad->Root());
        FAIL() << "overlapping ranges were accepted";
    } catch (const Engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("EndView.json:3"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("overlap"), std::string::npos) << e.what();
    }
}
