/*
 * Checks the smaller popups and widgets: the rating and gift popups run in the fixture's scene,
 * tapped by button name and followed through their closing, while the pet list, the canvas scaler
 * and the loading label are tested without a popup host. The popup tests read their outcome from
 * saved preferences, coins and the URLs the platform was asked to open. The pet test goes from the
 * list's content to the follower models built for it, then feeds in a faulty list.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ContentError.h"
#include "game/control/PetController.h"
#include "game/control/PetDataSO.h"
#include "game/pets/PetFollowers.h"
#include "game/screens/LoadingText.h"
#include "game/screens/RateView.h"
#include "game/screens/RewardView.h"
#include "game/screens/UIScaler.h"
#include "screens/ScreensFixture.h"
#include "sdk/clients/AdCard.h"

namespace {

class MinorPopupsTest : public ScreensTest {
protected:
    // Runs past the entry animation before returning, because a popup refuses clicks until that
    // has finished.
    RateView* OpenRate() {
        host->ShowRateView();
        Run(0.5);
        return host->RateView();
    }
    // Each active star adds 1, as the bool counts as 0 or 1.
    int StarsShown(RateView* view) const {
        int n = 0;
        for (auto& star : view->_stars) n += star->activeSelf();
        return n;
    }
};

}  // namespace

TEST_F(MinorPopupsTest, RatingStarsRecordTheAttemptAndOnlyFiveStarsOpenTheStore) {
    RateView* view = OpenRate();
    // The star buttons count from 0, so BtnStar2 is the third star and lights three; BtnStar4
    // below is the fifth.
    Tap(view->gameObject(), "BtnStar2");
    EXPECT_EQ(StarsShown(view), 3);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IsRated"), 1);
    EXPECT_TRUE(platform->openedUrls.empty());
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());

    // Clears the mark left by the first rating before the popup is opened again.
    Engine::PlayerPrefs::SetInt("IsRated", 0);
    view = OpenRate();
    Tap(view->gameObject(), "BtnStar4");
    EXPECT_EQ(StarsShown(view), 5);
    ASSERT_EQ(platform->openedUrls.size(), 1u);
    EXPECT_EQ(platform->openedUrls[0], "market://details?id=" + RateView::StorePackageId());
    EXPECT_TRUE(QuillmoorSDK::MediationManager::IsSkipResumeAds);
    // This flag is static and outlives the test, so it is put back for the tests that run after
    // it.
    QuillmoorSDK::MediationManager::IsSkipResumeAds = false;
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST_F(MinorPopupsTest, ClosingTheRatingRemembersTheLevel) {
    UserData::SetCurrentLevel(9);
    RateView* view = OpenRate();
    Tap(view->gameObject(), "BtnClose");
    // Closing saves the level but must leave IsRated at 0, since no star was chosen.
    EXPECT_EQ(UserData::LastRateLevel(), 9);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IsRated"), 0);
    Run(0.4);
    EXPECT_FALSE(view->gameObject()->activeSelf());
}

TEST(PetList, ThePetsComeFromTheContentAndBadEntriesNameTheirPlace) {
    TestWorld tw;
    auto pets = PetDataSO::Load();
    ASSERT_TRUE(pets);
    ASSERT_EQ(pets->Data().size(), 8u);
    EXPECT_EQ(pets->Data().front().LevelRequired, 4);
    EXPECT_EQ(pets->Data().back().LevelRequired, 50);
    // Indexes run from 1 without gaps, in list order: the entry at position 0 has index 1.
    for (size_t i = 0; i < pets->Data().size(); ++i) {
        EXPECT_EQ(pets->Data()[i].Index, static_cast<int>(i + 1));
        EXPECT_TRUE(pets->Data()[i].Preview);
    }

    // Each pet has its follower model, built from its own model's parts in
    // the cel look, which hovers beside the racer.
    PetFollowers::Register();
    for (const PetData& pet : pets->Data()) {
        // The index is part of the prefab path, so pet 1 loads Pet_1; a wrong index would bring
        // another pet's model or none.
        const Engine::Prefab* follower =
            Engine::Resources::LoadPrefab("Prefabs/Pets/Pet_" + std::to_string(pet.Index));
        ASSERT_NE(follower, nullptr) << pet.Name;
        Engine::GameObject* go = Engine::Instantiate(*follower);
        EXPECT_NE(go->GetComponent<PetController>(), nullptr) << pet.Name;
        const auto parts = go->GetComponentsInChildren<Engine::MeshRenderer>();
        EXPECT_GE(parts.size(), 8u) << pet.Name << ": " << pet.ModelPath;
        // An outline width above 0 on every part is how the cel look is recognised.
        for (const Engine::MeshRenderer* part : parts)
            EXPECT_GT(part->sharedMaterial->GetFloat("_Outline"), 0.0f) << pet.Name;
    }

    // Both entries use index 1. The second stands on the third line of this text, and the error
    // must name that line, so keep the line breaks.
    auto doc = Engine::ContentDocument::Parse(R"({"pets": [
        {"index": 1, "name": "A", "levelRequired": 4, "colors": ["#ffffff", "#000000"], "model": "Pets/Models/FOX"},
        {"index": 1, "name": "B", "levelRequired": 8, "colors": ["#ffffff", "#000000"], "model": "Pets/Models/FOX"}]})",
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
    // First a loaded ad that fails to show: no coins, and the gift stays open for another try.
    network().switches().failShow = true;
    Tap(view, "BtnClaim");
    Run(1.0);
    EXPECT_EQ(UserData::Coin(), 50);
    EXPECT_TRUE(view->activeSelf());

    network().switches().failShow = false;
    // A new ad has to load after the failed one before the second claim can succeed.
    ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(settings.rewarded.android); }, 5.0));
    Tap(view, "BtnClaim");
    Run(0.1);
    ASSERT_NE(QuillmoorSDK::AdCard::Current(), nullptr);
    QuillmoorSDK::AdCard::Current()->WatchToEnd();
    // The gift is 1000 on top of the 50 at the start.
    EXPECT_EQ(UserData::Coin(), 1050);
    Run(0.4);
    EXPECT_FALSE(view->activeSelf());
}

TEST(ScreenWidgets, TheScalerMatchesWidthOnTallScreensOnly) {
    struct Case {
        int w, h;
        float match;
    };
    // The choice goes by width / height: 1080x1920 (0.5625) and 1170x2532 (0.46) match the width,
    // 0, while 1000x1700 (0.588) and 1536x2048 (0.75) match the height, 1.
    for (Case c :
         {Case{1080, 1920, 0.0f}, Case{1536, 2048, 1.0f}, Case{1000, 1700, 1.0f}, Case{1170, 2532, 0.0f}})
        EXPECT_EQ(UIScaler::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST(ScreenWidgets, TheLoadingLabelCyclesOnGameTime) {
    TestWorld tw;
    Engine::GameObject* go = Engine::GameObject::Create("Loading", nullptr, true);
    auto* text = go->AddComponent<Engine::Text>();
    // The label component joins while the object is off, so the plain "Loading" must be there as
    // soon as the object is switched on, before any time runs.
    go->SetActive(false);
    go->AddComponent<LoadingText>();
    go->SetActive(true);
    EXPECT_EQ(text->text, "Loading");
    std::vector<std::string> seen;
    // The text changes every 0.25 s, so this offset puts the samples at 0.375, 0.625, 0.875 s and
    // so on, midway between changes. The fourth, at 1.125 s, finds the dots back at none.
    tw.Run(0.125);  // sample between the changes
    for (int i = 0; i < 5; ++i) {
        tw.Run(0.25);
        seen.push_back(text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
    go->SetActive(false);
    // Long enough for two more changes, which would give "Loading..."; an inactive label has to
    // keep its text.
    tw.Run(0.5);
    EXPECT_EQ(text->text, "Loading.");
}
