/*
 * Drives the small popups outside the race, for rating, new pet and gift, along with the pet timer
 * and the pet list behind them. Each popup is opened through the host, given time to open, tapped,
 * and then judged by what it saved, how many level resets it caused and whether its object has
 * gone inactive. The new-pet popup and the timer are linked: accepting a pet saves it as current
 * and starts its time. The timer therefore has to exist before the popup is used.
 */
#include <gtest/gtest.h>

#include "screens/ScreensFixture.h"
#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "game/pets/PetController.h"
#include "game/pets/PetDataSO.h"
#include "game/pets/PetFollowers.h"
#include "game/pets/PetTimeController.h"
#include "game/screens/NewPetView.h"
#include "game/screens/RateView.h"
#include "game/screens/RewardView.h"
#include "sdk/clients/AdCard.h"
#include "game/screens/Toast.h"
#include "sdk/QM_Data.h"

namespace {

class MinorPopupsTest : public ScreensTest {
protected:
    RateView* OpenRate() {
        host->ShowRateView();
        Run(0.5);
        return host->RateView();
    }
    int StarsShown(RateView* view) const {
        int n = 0;
        // activeSelf adds 1 for each lit star and 0 for the others.
        for (auto& star : view->_stars) n += star->activeSelf();
        return n;
    }
    PetTimeController* StartPetTimer() {
        return Engine::GameObject::Create("PetTime")->AddComponent<PetTimeController>();
    }
};

}  // namespace

TEST_F(MinorPopupsTest, RatingStarsRecordTheAttemptAndOnlyFiveStarsOpenTheStore) {
    RateView* view = OpenRate();
    // Button numbers start at 0, so BtnStar2 gives three stars and BtnStar4 gives five.
    Tap(view->gameObject(), "BtnStar2");
    EXPECT_EQ(StarsShown(view), 3);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IsRated"), 1);
    EXPECT_TRUE(platform->openedUrls.empty());
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());

    // The three-star rating above already counted as rated, so the mark is cleared before the
    // second round.
    Engine::PlayerPrefs::SetInt("IsRated", 0);
    view = OpenRate();
    Tap(view->gameObject(), "BtnStar4");
    EXPECT_EQ(StarsShown(view), 5);
    ASSERT_EQ(platform->openedUrls.size(), 1u);
    EXPECT_EQ(platform->openedUrls[0], "market://details?id=" + RateView::StorePackageId());
    EXPECT_TRUE(QuillmoorSDK::MediationManager::IsSkipResumeAds);
    // The flag is static and would otherwise stay set for later tests.
    QuillmoorSDK::MediationManager::IsSkipResumeAds = false;
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST_F(MinorPopupsTest, ClosingTheRatingRemembersTheLevel) {
    UserData::SetCurrentLevel(9);
    RateView* view = OpenRate();
    Tap(view->gameObject(), "BtnClose");
    EXPECT_EQ(UserData::LastRateLevel(), 9);
    // Closing saves the level but does not count as having rated.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IsRated"), 0);
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

// Opened after the results, closing the new-pet popup loads the next level,
// whichever button closes it; before a race it keeps the level.
TEST_F(MinorPopupsTest, TheNewPetPopupLoadsTheNextLevelWhenOpenedAfterTheResults) {
    WatchResets();
    // Comes before any pet is taken, because a timer that starts without saved time drops the
    // current pet.
    StartPetTimer();
    auto pets = PetDataSO::Load();
    ASSERT_TRUE(pets);
    const PetData& pet = pets->Data()[0];
    host->ShowNewPetView(pet, true);
    NewPetView* view = host->NewPetView();
    ASSERT_NE(view->CurrentModel(), nullptr);
    Run(0.5);
    // The absolute value accepts a turn in either direction.
    EXPECT_GT(std::abs(view->CurrentModel()->transform()->eulerAngles().y), 1.0f);  // spinning
    Tap(view->gameObject(), "BtnUseNow");
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(UserData::CurrentPet(), pet.Index);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PetUsed_" + std::to_string(pet.Index)), 1);
    // One less than the configured time, because the timer takes off a second as soon as it is
    // set, as 60 becomes 59 in the pet time test.
    EXPECT_EQ(PetTimeController::Instance()->PetTime(), QuillmoorSDK::QM_Data::GetIntData("pet_time_config") - 1);
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_FALSE(host->IsShowPopup);

    // The second pet is offered and refused, so the first one must still be current afterwards.
    host->ShowNewPetView(pets->Data()[1], true);
    Run(0.5);
    Tap(view->gameObject(), "BtnClose");
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(UserData::CurrentPet(), pet.Index);  // closing takes no pet
    Run(0.4);

    host->ShowNewPetView(pets->Data()[2], false);
    Run(0.5);
    Tap(view->gameObject(), "BtnClose");
    EXPECT_EQ(resets, 2);
}

// The race director announces a pet once, on the level it becomes usable,
// at the configured moment (after the results by default).
TEST_F(MinorPopupsTest, ThePetPromptComesOnceOnItsLevel) {
    auto pets = PetDataSO::Load();
    const PetData& pet = pets->Data()[0];
    UserData::SetCurrentLevel(pet.LevelRequired);
    Frame();  // the director reads the configured moment on its first frame
    // The argument is the moment of asking. Moment 1 is not the configured one and must not use up
    // the announcement, which still comes at moment 2.
    EXPECT_FALSE(race->CheckNewPet(1));
    EXPECT_TRUE(race->CheckNewPet(2));
    ASSERT_NE(host->NewPetView(), nullptr);
    EXPECT_TRUE(host->NewPetView()->IsEnableInter());
    EXPECT_FALSE(race->CheckNewPet(2));
    // The level has to match exactly: one level later no prompt is due either.
    UserData::SetCurrentLevel(pet.LevelRequired + 1);
    EXPECT_FALSE(race->CheckNewPet(2));
}

TEST_F(MinorPopupsTest, PetTimeCountsDownOnGameTimeAndEndsWithAToast) {
    UserData::SetCurrentPet(1);
    PetTimeController* timer = StartPetTimer();
    EXPECT_EQ(UserData::CurrentPet(), 0);  // nothing was cached: the pet is dropped

    // The pet is set again before the time, since SetPetTime keeps nothing while there is no
    // current pet.
    UserData::SetCurrentPet(1);
    timer->SetPetTime(60);
    EXPECT_EQ(timer->PetTime(), 59);
    // With the game clock stopped, 5 s of running must cost no pet time.
    Engine::Time::SetTimeScale(0.0f);
    Run(5.0);
    EXPECT_EQ(timer->PetTime(), 59);
    Engine::Time::SetTimeScale(1.0f);
    // 59.5 s leaves the pet in place, and the next 0.6 s brings the total to 60.1 s, past the 60 s
    // that were set.
    Run(59.5);
    EXPECT_EQ(UserData::CurrentPet(), 1);
    Run(0.6);
    EXPECT_EQ(UserData::CurrentPet(), 0);
    auto toasts = host->_overLay->gameObject()->GetComponentsInChildren<Toast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->_text->text, "SPIRIT ANIMAL TIME OUT!");

    timer->SetPetTime(30);  // no pet: nothing is kept
    EXPECT_EQ(UserData::CachePetTime(), 0);
}

TEST(PetList, ThePetsComeFromTheContentAndBadEntriesNameTheirPlace) {
    Engine::Resources::Reset();
    auto pets = PetDataSO::Load();
    ASSERT_TRUE(pets);
    ASSERT_EQ(pets->Data().size(), 8u);
    EXPECT_EQ(pets->Data().front().LevelRequired, 4);
    EXPECT_EQ(pets->Data().back().LevelRequired, 50);
    for (size_t i = 0; i < pets->Data().size(); ++i) {
        // Indices start at 1 and follow the list order; 0 is left free because it is the saved
        // value for having no pet.
        EXPECT_EQ(pets->Data()[i].Index, static_cast<int>(i + 1));
        EXPECT_TRUE(pets->Data()[i].Preview);
    }

    // Each pet has its follower model, which hovers beside the racer.
    TestWorld tw;
    // The follower prefabs are registered before one is loaded by its path. Pet_8 belongs to the
    // last of the eight pets.
    PetFollowers::Register();
    const Engine::Prefab* follower = Engine::Resources::LoadPrefab("Prefabs/Pets/Pet_8");
    ASSERT_NE(follower, nullptr);
    EXPECT_NE(Engine::Instantiate(*follower)->GetComponent<PetController>(), nullptr);

    // The second entry repeats index 1 and stands on the third line, so the error must point there
    // and not at the first use.
    auto doc = Engine::ContentDocument::Parse(R"({"pets": [
        {"index": 1, "name": "A", "levelRequired": 4, "colors": ["#ffffff", "#000000"]},
        {"index": 1, "name": "B", "levelRequired": 8, "colors": ["#ffffff", "#000000"]}]})",
                                              "PetData.json");
    try {
        PetDataSO::FromContent(doc->Root());
        FAIL() << "a repeated index was accepted";
    } catch (const Engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("PetData.json:3"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("used twice"), std::string::npos) << e.what();
    }
}

TEST_F(MinorPopupsTest, TheGiftPaysOnlyForAWatchedAdAndStaysOpenOtherwise) {
    LoadAds();
    UserData::SetCoin(50);
    host->ShowRewardView();
    Engine::GameObject* view = host->RewardView()->gameObject();
    Run(0.5);
    network().switches().failShow = true;
    Tap(view, "BtnClaim");
    Run(1.0);
    // A failed show pays nothing and keeps the popup open, so the same button can be tried again.
    EXPECT_EQ(UserData::Coin(), 50);
    EXPECT_TRUE(view->activeSelf());

    network().switches().failShow = false;
    // The retry needs a loaded ad, so the test waits up to 5 s for one.
    ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(settings.rewarded.android); }, 5.0));
    Tap(view, "BtnClaim");
    Run(0.1);
    ASSERT_NE(QuillmoorSDK::AdCard::Current(), nullptr);
    QuillmoorSDK::AdCard::Current()->WatchToEnd();
    // The 50 coins from the start plus a gift of 1000.
    EXPECT_EQ(UserData::Coin(), 1050);
    Run(0.4);
    EXPECT_FALSE(view->activeSelf());
}
