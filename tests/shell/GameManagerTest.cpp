/*
 * Checks that the game's shell fixes its boot settings, outlives scene loads and ends the wait for
 * the opening ad once. Scene 0 builds the GameManager; each test then calls it, lets the world
 * run, and reads the load counters and IsWaitOpenAd. While that wait is on, a load of the race
 * scene is provisional, and the end of the wait loads the scene again.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/RawImage.h"
#include "game/foundation/UserData.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/UIManager.h"
#include "game/shell/BootScene.h"
#include "game/shell/GameManager.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/mediation/MediationManager.h"

using namespace Engine;
using Configs::SCENE_INDEX;

namespace {
// The shell on a boot scene of its own, with race and zoo scenes that only
// count how often they were built.
class ShellTest : public ::testing::Test {
protected:
    // Platform and scenes come first, because loading scene 0 creates the GameManager, which boots
    // against them.
    void SetUp() override {
        platform = std::make_shared<TestPlatform>();
        Platform::Set(platform);
        tw.world.RegisterScene(0, "Load", [](Scene&) {
            GameObject* shell = GameObject::Create("GameManager");
            shell->AddComponent<GameManager>();
        });
        tw.world.RegisterScene(1, "Main", [this](Scene&) {
            ++mainLoads;
            GameObject::Create("UIManager")->AddComponent<UIManager>();
        });
        tw.world.RegisterScene(2, "Zoo", [this](Scene&) { ++zooLoads; });
        tw.world.LoadScene(0);
        shell = GameManager::Instance();
    }
    // The time scale is global, so a test that paused must not leave it at 0 for the next.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    TestWorld tw;
    std::shared_ptr<TestPlatform> platform;
    GameManager* shell = nullptr;
    int mainLoads = 0;
    int zooLoads = 0;
};
}  // namespace

TEST_F(ShellTest, BootFixesTheFrameSettingsAndSurvivesSceneLoads) {
    EXPECT_EQ(platform->targetFrameRate(), 60);
    EXPECT_EQ(platform->vSyncCount(), 0);
    EXPECT_FALSE(platform->multiTouchEnabled());
    EXPECT_TRUE(shell->IsWaitOpenAd);
    shell->LoadScene(SCENE_INDEX::ZOO, false);
    tw.Run(0.1);
    EXPECT_EQ(zooLoads, 1);
    EXPECT_EQ(GameManager::Instance(), shell);
}

TEST_F(ShellTest, StopWaitOpenAdActsOnce) {
    UserData::SetCurrentLevel(7);
    shell->StopWaitOpenAd();
    // Were the wait ended twice, this second call would count another race load.
    shell->StopWaitOpenAd();
    tw.Run(0.5);
    EXPECT_EQ(mainLoads, 1);
    EXPECT_FALSE(shell->IsWaitOpenAd);
    EXPECT_EQ(shell->Level, 7);
}

TEST_F(ShellTest, TheOpenAdWaitEndsAfterTenSecondsOfRealTimeEvenWhenPaused) {
    shell->LoadScene(SCENE_INDEX::MAIN, false);
    tw.Run(0.2);
    EXPECT_EQ(mainLoads, 1);
    Time::SetTimeScale(0.0f);
    // 0.2 + 9.5 = 9.7 seconds is still short of ten; one more makes 10.7.
    tw.Run(9.5);
    EXPECT_TRUE(shell->IsWaitOpenAd);
    tw.Run(1.0);
    EXPECT_FALSE(shell->IsWaitOpenAd);
    EXPECT_EQ(mainLoads, 2);  // the race scene is entered again, this time for real
}

TEST_F(ShellTest, OnlyARaceLoadWhileWaitingStartsTheOpenAdWait) {
    shell->StopWaitOpenAd();
    tw.Run(0.5);
    ASSERT_EQ(mainLoads, 1);
    shell->LoadScene(SCENE_INDEX::ZOO, false);
    tw.Run(0.2);
    shell->LoadScene(SCENE_INDEX::MAIN, false);
    // Twelve seconds outlast the ten-second wait, so a wait started here would push mainLoads to
    // 3.
    tw.Run(12.0);
    EXPECT_EQ(mainLoads, 2);  // no wait ran out and reloaded it
}
