// Pets as the game builds them: the timer beside the shell, the new-pet
// popup before a race or after the results, the pet list from the pet button,
// the follower riding beside the player's racer while the pet time lasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ShippedGame.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/control/PetDataSO.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/pets/ItemPetView.h"
#include "game/pets/NewPetView.h"
#include "game/pets/PetTimeController.h"
#include "game/pets/PetView.h"
#include "game/screens/UIManager.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/EventLog.h"

namespace {

constexpr int kFirstPetLevel = 4;  // pet 1's; the results of level 3 lead to it

// `newPetAt`: when the new pet is announced, as "new_pet_config": 1 before
// the race, 2 after the results.
ShippedGame::Options PetOptions(int level, int petSeconds, int newPetAt = 2) {
    ShippedGame::Options options;
    options.startLevel = level;
    options.remoteValues = R"({"pet_time_config": )" + std::to_string(petSeconds) +
                           R"(, "new_pet_config": )" + std::to_string(newPetAt) + "}";
    return options;
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

int PetTime() { return PetTimeController::Instance()->PetTime(); }

std::string Clock(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The follower beside the player's racer, and the racer's speed factor for it.
bool PetRides() {
    RaceManager* race = RaceManager::Instance();
    return race && race->CurrentPet() != nullptr;
}

ItemPetView* Row(int index) {
    auto* list = dynamic_cast<PetView*>(UIManager::Instance()->PetView());
    if (!list) return nullptr;
    for (ItemPetView* row : list->gameObject()->GetComponentsInChildren<ItemPetView>(true))
        if (row->Data().Index == index) return row;
    return nullptr;
}

bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeInHierarchy(); }

::testing::AssertionResult OpenPetList(ShippedGame& game) {
    if (auto pressed = game.Press("BtnPet"); !pressed) return pressed;
    if (!game.RunUntilPressable("PetView/BtnClose", 2.0) || !game.RunUntilPopupsSettle())
        return ::testing::AssertionFailure() << "the pet list did not open";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClosePetList(ShippedGame& game) {
    if (auto pressed = game.Press("PetView/BtnClose"); !pressed) return pressed;
    game.Run(0.5);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TapRow(ShippedGame& game, int index, const std::string& button) {
    ItemPetView* row = Row(index);
    if (!row) return ::testing::AssertionFailure() << "no row for pet " << index;
    return game.Tap(Engine::UiFactory::FindButton(row->gameObject(), button));
}

// From the start screen of level 3, through its race and results, to the
// new-pet popup announcing pet 1.
::testing::AssertionResult ReachNewPetAfterResults(ShippedGame& game) {
    if (!game.ReachStartScreen()) return ::testing::AssertionFailure() << "no start screen";
    if (!game.PlayToResults()) return ::testing::AssertionFailure() << "no results";
    if (!game.RunUntilPressable("EndView/BtnNoThanks", 10.0))
        return ::testing::AssertionFailure() << "no no-thanks";
    if (auto pressed = game.Press("EndView/BtnNoThanks"); !pressed) return pressed;
    if (!game.RunUntilPressable("NewPetView/BtnUseNow", 10.0))
        return ::testing::AssertionFailure() << "no new-pet popup after the results of level 3";
    if (!game.RunUntilPopupsSettle())
        return ::testing::AssertionFailure() << "the new-pet popup never took presses";
    return ::testing::AssertionSuccess();
}

}  // namespace

// A pet taken with "use now" rides for its pet time, then leaves with the
// time-out toast.
TEST(PetsInTheGame, UseNowGrantsAPetThatRidesForItsTimeOnly) {
    ShippedGame game(PetOptions(kFirstPetLevel - 1, 20));
    ASSERT_TRUE(ReachNewPetAfterResults(game));
    EXPECT_EQ(UserData::CurrentLevel(), kFirstPetLevel);
    ASSERT_TRUE(game.Press("NewPetView/BtnUseNow"));
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_EQ(PetTime(), 19);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PetUsed_1"), 1);
    EXPECT_EQ(Count(game.eventLog().Names("analytics"), "Use_spirit_now_1"), 1);

    ASSERT_TRUE(game.ReachStartScreen(10.0)) << "closing the popup did not load the next level";
    EXPECT_EQ(RaceManager::Instance()->LoadedLevel(), kFirstPetLevel);
    EXPECT_TRUE(PetRides());
    ASSERT_TRUE(game.RunUntil([] { return UserData::CurrentPet() == 0; }, 25.0))
        << "the pet rode on for ever";
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("SPIRIT ANIMAL TIME OUT!"); }, 1.0));
    EXPECT_FALSE(PetRides());
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Opened after the results, the new-pet popup loads the next level whichever
// button closes it; announced before the race, it keeps the level. Either way
// it comes once for its pet, and closing it takes no pet.
TEST(PetsInTheGame, TheNewPetPopupComesOnceAndOnlyAfterTheResultsLoadsTheNextLevel) {
    {
        ShippedGame game(PetOptions(kFirstPetLevel - 1, 20));
        ASSERT_TRUE(ReachNewPetAfterResults(game));
        auto* view = dynamic_cast<NewPetView*>(UIManager::Instance()->NewPetView());
        EXPECT_TRUE(view->IsEnableInter());
        ASSERT_NE(view->CurrentModel(), nullptr);
        const float turned = view->CurrentModel()->transform()->eulerAngles().y;
        game.Run(0.5);
        EXPECT_GT(std::abs(view->CurrentModel()->transform()->eulerAngles().y - turned), 1.0f)
            << "the pet does not turn";
        ASSERT_TRUE(game.Press("NewPetView/BtnClose"));
        ASSERT_TRUE(game.ReachStartScreen(10.0)) << "closing the popup did not load the next level";
        EXPECT_EQ(RaceManager::Instance()->LoadedLevel(), kFirstPetLevel);
        EXPECT_EQ(UserData::CurrentPet(), 0);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("PetUsed_1"), 0);
    }
    {
        ShippedGame game(PetOptions(kFirstPetLevel, 20, 1));
        ASSERT_TRUE(game.RunUntilPressable("NewPetView/BtnUseNow"))
            << "no new pet before the race of its level";
        EXPECT_FALSE(dynamic_cast<NewPetView*>(UIManager::Instance()->NewPetView())->IsEnableInter());
        // A tap while it still comes in is ignored, as its close would be.
        ASSERT_TRUE(game.Press("NewPetView/BtnUseNow"));
        EXPECT_EQ(UserData::CurrentPet(), 0);
        ASSERT_TRUE(game.RunUntilPopupsSettle());
        EXPECT_EQ(game.OpenPopupNames().back(), "NewPetView");
        const int loaded = RaceManager::Instance()->LoadedLevel();
        ASSERT_TRUE(game.Press("NewPetView/BtnClose"));
        ASSERT_TRUE(game.ReachStartScreen(5.0));
        EXPECT_EQ(RaceManager::Instance()->LoadedLevel(), loaded);
        EXPECT_EQ(UserData::CurrentPet(), 0);

        game.Relaunch();
        ASSERT_TRUE(game.ReachStartScreen());
        game.Run(2.0);
        EXPECT_EQ(game.FindButton("NewPetView/BtnClose"), nullptr) << "the pet was announced twice";
        EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
    }
}

// The first pick from the list is free, counts down at once and is spent
// once; the current row does nothing on a tap; a pet whose time runs out
// while the list is open leaves its row in the used state, whose next pick
// takes a watched rewarded ad.
TEST(PetsInTheGame, APickFromTheListCountsDownAndSpendsTheFreeChoiceOnce) {
    ShippedGame game(PetOptions(kFirstPetLevel, 5));
    ASSERT_TRUE(game.ReachStartScreen());
    ASSERT_TRUE(OpenPetList(game));
    ItemPetView* row = Row(1);
    ItemPetView* locked = Row(2);
    ASSERT_TRUE(row && locked);

    // A locked pet tells its level.
    const int lockedLevel = locked->Data().LevelRequired;
    ASSERT_TRUE(TapRow(game, 2, "BtnItem"));
    EXPECT_TRUE(Shown(locked->_icLock));
    EXPECT_TRUE(game.ShowsText("关卡" + std::to_string(lockedLevel) + "解锁"));

    ASSERT_TRUE(Shown(row->_btnUseFree));
    ASSERT_TRUE(TapRow(game, 1, "BtnUseFree"));
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_EQ(row->_textTime->text, Clock(4)) << "the pick dropped at once";
    EXPECT_TRUE(Shown(row->_icSelected));
    EXPECT_FALSE(Shown(row->_btnUseFree));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PetUsed_1"), 1);
    EXPECT_EQ(Count(game.eventLog().Names("analytics"), "Free_spirit_1"), 1);
    EXPECT_TRUE(PetRides());
    game.Run(2.0);
    EXPECT_EQ(row->_textTime->text, Clock(2));
    const int sounds = game.Plays("BUTTON");
    ASSERT_TRUE(TapRow(game, 1, "BtnItem"));  // the current pet: nothing at all
    EXPECT_EQ(game.Plays("BUTTON"), sounds);

    ASSERT_TRUE(game.RunUntil([] { return UserData::CurrentPet() == 0; }, 4.0));
    EXPECT_TRUE(Shown(row->_btnUseAd));
    EXPECT_FALSE(Shown(row->_icSelected));
    EXPECT_FALSE(row->IsListening());
    EXPECT_FALSE(PetRides());

    // Used before: a closed ad changes nothing, a watched one gives the pet.
    ASSERT_TRUE(TapRow(game, 1, "BtnUseAd"));
    ASSERT_TRUE(game.RunUntil([] { return QuillmoorSDK::AdCard::Current() != nullptr; }, 2.0));
    QuillmoorSDK::AdCard::Current()->Close();
    game.Run(0.5);
    EXPECT_EQ(UserData::CurrentPet(), 0);
    EXPECT_TRUE(Shown(row->_btnUseAd));
    game.Run(3.0);  // the next ad loads
    ASSERT_TRUE(TapRow(game, 1, "BtnUseAd"));
    ASSERT_TRUE(game.RunUntil([] { return QuillmoorSDK::AdCard::Current() != nullptr; }, 2.0));
    QuillmoorSDK::AdCard::Current()->WatchToEnd();
    game.Run(0.2);
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_TRUE(Shown(row->_icSelected));
    EXPECT_EQ(Count(game.eventLog().Names("analytics"), "Reward_spirit_1"), 1);
    EXPECT_EQ(Count(game.eventLog().Names("analytics"), "Free_spirit_1"), 1);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Opening the list shows a pet granted elsewhere as current, counting on.
TEST(PetsInTheGame, OpeningTheListKeepsAGrantedPet) {
    ShippedGame game(PetOptions(kFirstPetLevel, 100, 1));
    ASSERT_TRUE(game.RunUntilPressable("NewPetView/BtnUseNow"));
    ASSERT_TRUE(game.RunUntilPopupsSettle());
    ASSERT_TRUE(game.Press("NewPetView/BtnUseNow"));
    ASSERT_TRUE(game.ReachStartScreen(5.0));
    game.Run(3.0);
    const int left = PetTime();
    ASSERT_GT(left, 90);

    for (int open = 0; open < 2; ++open) {
        ASSERT_TRUE(OpenPetList(game));
        EXPECT_EQ(UserData::CurrentPet(), 1) << "opening the list cancelled the pet";
        EXPECT_TRUE(Shown(Row(1)->_icSelected));
        EXPECT_GT(PetTime(), left - 5);
        EXPECT_EQ(Row(1)->_textTime->text, Clock(PetTime()));
        ASSERT_TRUE(ClosePetList(game));
    }
    EXPECT_TRUE(PetRides());
    EXPECT_EQ(Count(game.eventLog().Names("analytics"), "Free_spirit_1"), 0);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// The pet time stands still while a pausing popup is up, and what is left is
// kept over a quit and a relaunch.
TEST(PetsInTheGame, ThePetTimeLeftPausesWithTheGameAndCarriesOverARelaunch) {
    ShippedGame game(PetOptions(kFirstPetLevel, 100));
    ASSERT_TRUE(game.ReachStartScreen());
    ASSERT_TRUE(OpenPetList(game));
    ASSERT_TRUE(TapRow(game, 1, "BtnUseFree"));
    ASSERT_TRUE(ClosePetList(game));
    game.Run(4.0);

    ASSERT_TRUE(game.Press("BtnSetting"));
    ASSERT_TRUE(game.RunUntilPressable("SettingView/BtnClose", 2.0));
    const int paused = PetTime();
    game.Run(5.0);
    EXPECT_EQ(PetTime(), paused) << "the pet time ran on while the settings paused the game";
    ASSERT_TRUE(game.Press("SettingView/BtnClose"));
    game.Run(1.0);
    const int left = PetTime();

    game.Relaunch();
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_EQ(PetTime(), left - 1);  // the countdown's first step comes at once
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_TRUE(PetRides());
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// What a launch makes of the saved pet and pet time.
TEST(PetsInTheGame, ALaunchContinuesTheSavedPetTimeOrDropsAnEndedPet) {
    struct Case {
        int savedPet, savedTime;
        int pet, time;
    };
    for (const Case c : {Case{1, 37, 1, 36}, Case{1, 0, 0, 0}, Case{0, 37, 0, 0}}) {
        SCOPED_TRACE("pet " + std::to_string(c.savedPet) + " with " + std::to_string(c.savedTime) +
                     " s saved");
        ShippedGame::Options options = PetOptions(kFirstPetLevel, 100);
        options.beforeBoot = [c] {
            UserData::SetCurrentPet(c.savedPet);
            UserData::SetCachePetTime(c.savedTime);
        };
        ShippedGame game(options);
        EXPECT_EQ(UserData::CurrentPet(), c.pet);
        EXPECT_EQ(PetTime(), c.time);
        ASSERT_TRUE(game.ReachStartScreen());
        EXPECT_EQ(PetRides(), c.pet != 0);
        if (c.pet == 0) {
            EXPECT_EQ(UserData::CachePetTime(), 0);
        }
    }
}
