/*
 * Opens the pet list on the full screen fixture and drives one unlocked and one locked row through
 * taps, a countdown and rewarded ads, reading the result from the saved current pet, the row's
 * widgets and the recorded sounds. The stages share one view and build on each other, so their
 * order matters. Two smaller tests check the canvas match value and the animated loading label
 * without that fixture.
 */
#include <gtest/gtest.h>

#include "screens/ScreensFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "game/pets/PetDataSO.h"
#include "game/pets/PetTimeController.h"
#include "game/screens/ItemPetView.h"
#include "game/screens/LoadingText.h"
#include "game/screens/PetView.h"
#include "game/screens/Toast.h"
#include "game/screens/UIScaler.h"
#include "sdk/QM_Data.h"
#include "sdk/clients/AdCard.h"

namespace {

class PetViewTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        timer = Engine::GameObject::Create("PetTime")->AddComponent<PetTimeController>();
    }
    void TearDown() override {
        PetTimeController::Reset();
        ScreensTest::TearDown();
    }
    PetView* Open() {
        host->ShowPetView();
        Run(0.5);
        return host->PetView();
    }
    // Finds the row by its pet index, not by its place in the list, and looks at inactive rows
    // too. Gives null when no row carries the index, so callers check before use.
    ItemPetView* Row(PetView* view, int index) {
        for (ItemPetView* row : view->gameObject()->GetComponentsInChildren<ItemPetView>(true))
            if (row->Data().Index == index) return row;
        return nullptr;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go->activeSelf(); }

    PetTimeController* timer = nullptr;
};

}  // namespace

// Rows by state: a locked pet tells its level; the first use is free, later
// ones need a rewarded ad; the current pet counts down and tapping it does nothing.
TEST_F(PetViewTest, RowsMoveFromLockedToFreeToCurrentToUsed) {
    LoadAds();
    auto pets = PetDataSO::Load();
    const PetData& first = pets->Data()[0];
    const PetData& second = pets->Data()[1];
    // Exactly at the first pet's required level: that row must already be open, while the second
    // stays locked only if it needs a higher level.
    UserData::SetCurrentLevel(first.LevelRequired);
    PetView* view = Open();
    ItemPetView* a = Row(view, first.Index);
    ItemPetView* b = Row(view, second.Index);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->_textUnlock->text, "解锁在关卡 " + std::to_string(second.LevelRequired));

    const int sounds = Plays("BUTTON");
    Tap(b->gameObject(), "BtnItem");
    EXPECT_TRUE(Shown(b->_icLock));
    EXPECT_EQ(Plays("BUTTON"), sounds + 1);
    auto toasts = host->_overLay->gameObject()->GetComponentsInChildren<Toast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->_text->text, "关卡" + std::to_string(second.LevelRequired) + "解锁");

    EXPECT_TRUE(Shown(a->_btnUseFree));
    Tap(a->gameObject(), "BtnUseFree");
    EXPECT_EQ(UserData::CurrentPet(), first.Index);
    EXPECT_EQ(ItemPetView::CurrentItem.Get(), a);
    EXPECT_FALSE(Shown(a->_btnUseFree));
    EXPECT_TRUE(Shown(a->_icSelected));
    // The label is one second down as soon as the pet is taken: a configured 600 gives 599, shown
    // as 09:59.
    const int t = QuillmoorSDK::QM_Data::GetIntData("pet_time_config") - 1;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d:%02d", t / 60, t % 60);
    EXPECT_EQ(a->_textTime->text, expected);
    Run(1.0);
    EXPECT_NE(a->_textTime->text, expected);  // ticking
    const int soundsNow = Plays("BUTTON");
    a->OnClickItem();  // the current pet: nothing at all
    EXPECT_EQ(Plays("BUTTON"), soundsNow);

    // Its time runs out while the list is open: back to the used state.
    timer->SetPetTime(2);
    Run(1.1);
    EXPECT_EQ(UserData::CurrentPet(), 0);
    EXPECT_TRUE(Shown(a->_btnUseAd));
    EXPECT_FALSE(Shown(a->_icSelected));
    EXPECT_FALSE(a->IsListening());

    // Used before: it takes a rewarded ad, and a closed ad changes nothing.
    Tap(a->gameObject(), "BtnUseAd");
    Run(0.1);
    ASSERT_NE(QuillmoorSDK::AdCard::Current(), nullptr);
    QuillmoorSDK::AdCard::Current()->Close();
    Run(0.1);
    EXPECT_EQ(UserData::CurrentPet(), 0);
    ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(settings.rewarded.android); }, 5.0));
    Tap(a->gameObject(), "BtnUseAd");
    Run(0.1);
    QuillmoorSDK::AdCard::Current()->WatchToEnd();
    EXPECT_EQ(UserData::CurrentPet(), first.Index);
    EXPECT_TRUE(Shown(a->_icSelected));
}

TEST(ScreenWidgets, TheScalerMatchesWidthOnTallScreensOnly) {
    struct Case {
        int w, h;
        float match;
    };
    // Width over height decides: 0.5625 and 0.46 give 0 (match width), 0.75 and 0.588 give 1
    // (match height), so the switch lies between 0.5625 and 0.588.
    for (Case c : {Case{1080, 1920, 0.0f}, Case{1536, 2048, 1.0f}, Case{1000, 1700, 1.0f}, Case{1170, 2532, 0.0f}})
        EXPECT_EQ(UIScaler::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST(ScreenWidgets, TheLoadingLabelCyclesOnGameTime) {
    TestWorld tw;
    Engine::GameObject* go = Engine::GameObject::Create("Loading", nullptr, true);
    auto* text = go->AddComponent<Engine::Text>();
    // Inactive while the component is added, so it first comes alive at SetActive(true), with the
    // text component already in place.
    go->SetActive(false);
    go->AddComponent<LoadingText>();
    go->SetActive(true);
    EXPECT_EQ(text->text, "Loading");
    std::vector<std::string> seen;
    tw.Run(0.125);  // sample between the changes
    // Samples fall at 0.375, 0.625, 0.875, 1.125 and 1.375 s, halfway between changes 0.25 s
    // apart, so frame rounding cannot move one across a change.
    for (int i = 0; i < 5; ++i) {
        tw.Run(0.25);
        seen.push_back(text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
    go->SetActive(false);
    // Time for two more steps: a label still running would read "Loading..." by now.
    tw.Run(0.5);
    EXPECT_EQ(text->text, "Loading.");
}
