// Pets as the game builds them: the timer beside the shell, the new-pet
// popup after the results, the pet list from the pet button.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include "ShippedGame.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/foundation/UserData.h"
#include "game/pets/PetTimeController.h"
#include "game/screens/ItemPetView.h"
#include "game/screens/NewPetView.h"
#include "game/screens/PetView.h"
#include "game/screens/UIManager.h"
#include "sdk/clients/EventLog.h"

namespace {

ShippedGame::Options PetOptions(int level, int petSeconds) {
    ShippedGame::Options options;
    options.startLevel = level;
    options.remoteValues = R"({"pet_time_config": )" + std::to_string(petSeconds) + "}";
    return options;
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

ItemPetView* Row(int index) {
    PetView* list = UIManager::Instance()->PetView();
    if (!list) return nullptr;
    for (ItemPetView* row : list->gameObject()->GetComponentsInChildren<ItemPetView>(true))
        if (row->Data().Index == index) return row;
    return nullptr;
}

}  // namespace

TEST(PetsInTheGame, UseNowAfterTheResultsGrantsAPetThatRunsOut) {
    ShippedGame game(PetOptions(3, 20));  // its results lead to level 4, pet 1's
    ASSERT_NE(game.Find("PetTimeController"), nullptr);
    ASSERT_TRUE(game.ReachStartScreen());
    ASSERT_TRUE(game.PlayToResults());
    std::cerr << "level " << UserData::CurrentLevel() << " t=" << Engine::Time::unscaledTime() << "\n";
    for (auto& n : game.OpenPopupNames()) std::cerr << n << "\n";
    ASSERT_TRUE(game.RunUntil([&] { return game.FindButton("BtnNoThanks") && game.Press("BtnNoThanks"); }, 10.0));
    ASSERT_TRUE(game.RunUntil([&] { return game.FindButton("NewPetView/BtnUseNow") != nullptr; }, 10.0))
        << "no new-pet popup after the results of level 4";
    game.Run(0.6);
    ASSERT_TRUE(game.Press("BtnUseNow"));
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_EQ(PetTimeController::Instance()->PetTime(), 19);
    ASSERT_TRUE(game.RunUntil([] { return UserData::CurrentPet() == 0; }, 30.0)) << "the pet never ran out";
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("SPIRIT ANIMAL TIME OUT!"); }, 1.0));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST(PetsInTheGame, APetPickedInTheListKeepsItsTimeAndSurvivesReopeningAndARelaunch) {
    ShippedGame game(PetOptions(4, 100));
    ASSERT_TRUE(game.ReachStartScreen());
    ASSERT_TRUE(game.Press("BtnPet"));
    game.Run(0.6);
    ItemPetView* row = Row(1);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(game.Tap(Engine::UiFactory::FindButton(row->gameObject(), "BtnUseFree")));
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_EQ(row->_textTime->text, "01:39");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PetUsed_1"), 1);
    EXPECT_EQ(Count(game.eventLog().Names("analytics"), "Free_spirit_1"), 1);
    game.Run(3.0);
    EXPECT_EQ(row->_textTime->text, "01:36");

    ASSERT_TRUE(game.Press("PetView/BtnClose"));
    game.Run(0.6);
    ASSERT_TRUE(game.Press("BtnPet"));
    game.Run(0.6);
    EXPECT_EQ(UserData::CurrentPet(), 1) << "opening the list cancelled the pet";
    EXPECT_EQ(Row(1)->_textTime->text, "01:35");
    EXPECT_EQ(Count(game.eventLog().Names("analytics"), "Free_spirit_1"), 1);

    // Quit and come back: the time left carries on.
    game.Relaunch();
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_EQ(PetTimeController::Instance()->PetTime(), 94);
    ASSERT_TRUE(game.ReachStartScreen());
    EXPECT_EQ(UserData::CurrentPet(), 1);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}
