// The race director, the controls and the bots in the real race scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Log.h"

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/control/BtnBoost.h"
#include "game/control/BtnSelectAnimal.h"
#include "game/control/PlayerInput.h"
#include "game/control/ProgressBar.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/race/PlayerController.h"
#include "game/screens/EndView.h"
#include "game/screens/PlayerRankInfo.h"
#include "game/screens/StartView.h"
#include "game/screens/Toast.h"
#include "game/screens/UIManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/RaceScene.h"
#include "sdk/FirebaseManager.h"
#include "sdk/SdkFixture.h"
#include "sdk/clients/EventLog.h"

using Configs::ANIMAL_TYPE;

namespace {

// Drives the real race scene by calling its objects directly and reading back their state, the
// stored user data and the event log. Load comes first in each test: it stores the level, starts
// the services, loads the scene and sets the race pointer that Racer and Win use. Tests then start
// races, report finishers, click or inject keys, and step frames so the scene can react before the
// checks. LevelEventsTest reuses the same fixture with a table of levels.
class RaceLoopTest : public SdkTest {
protected:
    // The race scene on its own, the services started, the level loaded.
    void Load(int level) {
        // LoadLevel takes no argument and plays the stored level, so the level has to be stored
        // before it is called.
        UserData::SetCurrentLevel(level);
        UserData::SetUniqueKey(Configs::IS_SHOW_TUT_ZOO_1);  // no zoo tutorial in the way
        // The shell carries the event hub the buttons and the director listen to.
        Engine::GameObject* shell = Engine::GameObject::Create("GameManager");
        shell->AddComponent<GameManager>();
        StartFirebase();
        // The services become ready over several frames; 300 frames is the limit, and the assert
        // below turns a longer wait into a failure.
        for (int i = 0; i < 300 && !QuillmoorSDK::FirebaseManager::IsReady(); ++i) Frame();
        ASSERT_TRUE(QuillmoorSDK::FirebaseManager::IsReady());
        // The scene has to be registered with the world before LoadScene can find it by its index.
        RegisterRaceScene(tw->world);
        tw->world.LoadScene(static_cast<int>(Configs::SCENE_INDEX::MAIN));
        race = RaceManager::Instance();
        ASSERT_NE(race, nullptr);
        race->LoadLevel();
        Frame();
    }
    std::vector<std::string> Events(const std::string& service = "analytics") const {
        return clients.eventLog->Names(service);
    }
    // Compares whole names, so "win_level_2" does not match "win_level_20" and a trailing blank
    // counts.
    bool Has(const std::string& name, const std::string& service = "analytics") const {
        auto names = Events(service);
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Index 0 is the player, 1 and 2 are the bots.
    PlayerController* Racer(int i) const { return race->_playerController[static_cast<size_t>(i)].Get(); }
    // Reports the player as finished without running the track, so a win takes two frames.
    // StartRace comes first, as in a real race.
    void Win() {
        race->StartRace();
        Frame();
        race->OnPlayerFinish(Racer(0));
        Frame();
    }

    // Null until Load has run; Racer and Win use it without a check.
    RaceManager* race = nullptr;
};

}  // namespace

TEST_F(RaceLoopTest, ALevelGivesEveryRacerItsFormsAndTheButtonsTheirSlots) {
    Load(2);
    ASSERT_NE(race->CurrentLevel(), nullptr);
    EXPECT_EQ(race->ListAnimal().size(), 3u);
    EXPECT_EQ(race->SkinData().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Racer(i)->ModelCount(), 3) << "racer " << i;
    EXPECT_GT(race->MapLength(), 0.0f);
    EXPECT_EQ(race->_textLevel->text, "Level 2");
    EXPECT_FALSE(Racer(1)->PlayerName().empty());
    EXPECT_NE(Racer(1)->PlayerName(), Racer(2)->PlayerName());
    EXPECT_TRUE(UIManager::Instance()->StartView() != nullptr);  // the roll opens
}

TEST_F(RaceLoopTest, StartingTwiceStartsOneRace) {
    Load(3);
    race->StartRace();
    race->StartRace();
    Frame();
    EXPECT_TRUE(race->IsRacing());
    const auto events = Events();
    // Has would also be true for two events, so the test counts them: a second StartRace must not
    // log another start.
    EXPECT_EQ(std::count(events.begin(), events.end(), "start_level_3"), 1);
}

// One row of the table: a level and which of the three win events its win should log.
struct LevelEvents {
    int level;
    bool winEvent;
    bool uniqueWin;
    bool attribution;
};

class LevelEventsTest : public RaceLoopTest, public ::testing::WithParamInterface<LevelEvents> {};

TEST_P(LevelEventsTest, WinEventsAreBoundedPerLevel) {
    const LevelEvents c = GetParam();
    Load(c.level);
    Win();
    const std::string n = std::to_string(c.level);
    EXPECT_EQ(Has("win_level_" + n), c.winEvent);
    EXPECT_EQ(Has("Unique_win_level_" + n), c.uniqueWin);
    EXPECT_EQ(Has("completed_level_" + n, "attribution"), c.attribution);
    // Holds for each row: the stored level advances even where no event is logged, so level 101
    // still leads to 102.
    EXPECT_EQ(UserData::CurrentLevel(), c.level + 1);
}

// Rows 20 and 21 stand on both sides of the attribution limit. Level 61 shows a win without the
// unique event, and level 101 a win with none of the three.
INSTANTIATE_TEST_SUITE_P(Levels, LevelEventsTest,
                         ::testing::Values(LevelEvents{1, true, true, true},
                                           LevelEvents{20, true, true, true},
                                           LevelEvents{21, true, true, false},
                                           LevelEvents{61, true, false, false},
                                           LevelEvents{101, false, false, false}));

TEST_F(RaceLoopTest, LevelOneDesignEventsCarryATrailingBlank) {
    Load(1);
    Win();
    // The blank inside the quotes is part of the name; without it the lookup would find nothing,
    // since Has wants an exact match.
    EXPECT_TRUE(Has("GA_start_level_1 ", "game_analytics"));
    EXPECT_TRUE(Has("GA_finish_level_1 ", "game_analytics"));
}

TEST_F(RaceLoopTest, BotsAheadAndBehindFillTheRankingRows) {
    Load(4);
    race->StartRace();
    Frame();
    // The order of these two calls is the finishing order, and with it the order of the first two
    // rows.
    race->OnPlayerFinish(Racer(1));  // bot 1 first
    race->OnPlayerFinish(Racer(0));  // then the player; bot 2 still running
    Frame();
    EndView* results = UIManager::Instance()->EndView();
    ASSERT_NE(results, nullptr);
    // Only two racers have finished, yet the third row below is already filled with the bot that
    // is still running.
    EXPECT_EQ(race->ListFinished().size(), 2u);
    EXPECT_EQ(UserData::CurrentLevel(), 5);  // the level advances whatever the place
    // Rows: bot 1, the player, bot 2.
    auto row = [&](int i) { return results->_playerRankInfo[static_cast<size_t>(i)]->_name->text; };
    EXPECT_EQ(row(0), Racer(1)->PlayerName());
    EXPECT_EQ(row(1), "You");
    EXPECT_EQ(row(2), Racer(2)->PlayerName());
}

TEST_F(RaceLoopTest, FormButtonsLockAfterASwitch) {
    Load(2);
    PlayerInput* controls = PlayerInput::Instance();
    race->StartRace();
    // Lets the race run for a while before the first click, so that the click is accepted.
    tw->Run(1.2);
    controls->OnClickChange(1);
    EXPECT_EQ(Racer(0)->CurrentModelIndex(), 1);
    controls->OnClickChange(2);  // within the lock
    EXPECT_EQ(Racer(0)->CurrentModelIndex(), 1);
    // Asking for the form already worn is no switch, and the refused click before it was not
    // counted either, so the count stays at 1.
    controls->OnClickChange(1);  // the same form
    EXPECT_EQ(controls->SwitchCount(), 1);
    // With this wait the lock has run out, and the same click on form 2 that was refused above now
    // goes through.
    tw->Run(0.45);
    controls->OnClickChange(2);
    EXPECT_EQ(Racer(0)->CurrentModelIndex(), 2);
    EXPECT_EQ(controls->SwitchCount(), 2);
}

TEST_F(RaceLoopTest, ABoostSpendsCoinsOrNeedsAnAd) {
    // Enough for one boost but not for two: 250 - 200 leaves 50, which is why the second button
    // changes from coins to an ad after the purchase.
    UserData::SetCoin(250);
    Load(2);
    PlayerInput* controls = PlayerInput::Instance();
    controls->UpdateGamePlayUI();
    Frame();
    BtnBoost* first = controls->_listBoost[0].Get();
    first->OnClickBoost();
    EXPECT_EQ(UserData::Coin(), 50);
    EXPECT_TRUE(first->IsPurchased());
    EXPECT_FLOAT_EQ(race->BoostValue[0], Configs::BOOST_VALUE);
    EXPECT_TRUE(controls->_listBoost[1]->_btnAds->activeSelf());  // the others now offer an ad
    EXPECT_FALSE(controls->_listBoost[1]->_btnCoin->activeSelf());
    race->LoadLevel();
    // A boost lasts for one load of the level: loading again puts the factor back to 1.
    EXPECT_FLOAT_EQ(race->BoostValue[0], 1.0f);
}

TEST_F(RaceLoopTest, ProgressMarkersAreClampedToTheBar) {
    Load(2);
    ProgressBar* bar = race->_currenProgressBar.Get();
    // The bar is 320 units wide with 0 in its middle, so x = (progress - 0.5) * 320 after progress
    // is clamped to 0..1. Thus -0.2 counts as 0 and gives -160, and 1.3 counts as 1 and gives 160.
    const std::pair<float, float> cases[] = {{-0.2f, -160.0f}, {0.5f, 0.0f}, {1.3f, 160.0f}};
    for (auto [progress, x] : cases) {
        bar->UpdatePlayerProgress(0, progress);
        EXPECT_FLOAT_EQ(bar->_players[0]->anchoredPosition().x, x) << progress;
    }
    bar->SetLevelData(60);
    // The two labels show the level being played and the one after it.
    EXPECT_EQ(bar->_textLevel[0]->text, "60");
    EXPECT_EQ(bar->_textLevel[1]->text, "61");
}

// A level file the game cannot play races on a map that loads, says so once
// in the window and keeps the stored level for when the file is mended.
TEST_F(RaceLoopTest, ABrokenLevelRacesOnAMapThatLoadsAndSaysSoOnce) {
    // The test works on a full copy of the content, so the broken file never touches the real one
    // and everything else still loads.
    TempDir content;
    std::filesystem::copy(Engine::Resources::ContentRoot(), content.path,
                          std::filesystem::copy_options::recursive);
    // The JSON itself is well formed; the length is what gets refused. The 1 of 1e9 is the 62nd
    // character of the line, hence "1:62" in the expected message.
    std::ofstream(content / "Prefabs/Levels/Level07.json")
        << R"({"forms": ["HORSE"], "track": [{"surface": "WOOD", "length": 1e9}]})";
    Engine::Resources::SetContentRoot(content.path);
    // Capturing starts before Load, so the error logged during loading is counted.
    Engine::Log::Capture log;
    Load(7);
    EXPECT_NE(race->LevelLoadError().find("Level07.json:1:62: /track/0/length"), std::string::npos)
        << race->LevelLoadError();
    ASSERT_NE(race->CurrentLevel(), nullptr);
    EXPECT_EQ(race->ListAnimal().size(), 2u) << "map 01 offers the fish and the horse";
    // The map raced on is another one, but the stored level must not follow it.
    EXPECT_EQ(UserData::CurrentLevel(), 7);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    Toast* toast = tw->world.FindObjectOfType<Toast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(toast->_text->text.find("Level 7 could not be loaded"), std::string::npos);

    race->LoadLevel();  // a restart tries the file again and says so again, once
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    // The content root is static and outlives the test, so it is moved off the copy; later tests
    // would otherwise look there.
    Engine::Resources::SetContentRoot({});
}

TEST_F(RaceLoopTest, TestLevelEntryTakesWholeNumbersOnly) {
    Load(2);
    PlayerInput* controls = PlayerInput::Instance();
    controls->_testInput->SetText("abc");
    controls->OnTestLevel();
    // Text that is no number leaves the stored level as it was.
    EXPECT_EQ(UserData::CurrentLevel(), 2);
    controls->_testInput->SetText("0");
    controls->OnTestLevel();
    // Zero is a number but below the first level, so it is raised to 1.
    EXPECT_EQ(UserData::CurrentLevel(), 1);
}

TEST_F(RaceLoopTest, KeysPressTheFormButtonsAndRestart) {
    Load(2);
    PlayerInput* controls = PlayerInput::Instance();
    UIManager::Instance()->StartView()->ForceFinish();  // the roll gives way to the start button
    tw->Run(1.0);
    ASSERT_TRUE(controls->_btnStart->activeInHierarchy());
    // The frame between key down and key up is needed: the controls get to see the key as pressed
    // in that frame.
    Engine::Input::InjectKeyDown(Engine::KeyCode::Space);
    Frame();
    Engine::Input::InjectKeyUp(Engine::KeyCode::Space);
    EXPECT_TRUE(race->IsRacing());
    // The same wait as in the lock test, so that the form key is accepted.
    tw->Run(1.2);
    Engine::Input::InjectKeyDown(Engine::KeyCode::Alpha2);
    Frame();
    Engine::Input::InjectKeyUp(Engine::KeyCode::Alpha2);
    Frame();
    // Key 2 stands for the second form, which has index 1.
    EXPECT_EQ(Racer(0)->CurrentModelIndex(), 1);
    EXPECT_EQ(controls->SwitchCount(), 1);
    Engine::Input::InjectKeyDown(Engine::KeyCode::R);
    Frame();
    Engine::Input::InjectKeyUp(Engine::KeyCode::R);
    Frame();
    EXPECT_FALSE(race->IsRacing());  // the level was loaded again
    EXPECT_EQ(controls->SwitchCount(), 0);
}
