// A fresh world is a fresh game: the services, singletons and static fields
// of one world never reach the next, and what is stored (the prefs store
// that stands for the disk) stays stored across them.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "TestWorld.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "game/control/RaceManager.h"
#include "game/foundation/GameEventHub.h"
#include "game/screens/UIManager.h"
#include "game/shell/GameManager.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/clients/TestAdNetwork.h"
#include "sdk/mediation/MediationManager.h"

using namespace Engine;

TEST(FreshWorld, NothingTheGameSetInOneWorldIsInTheNext) {
    std::weak_ptr<QuillmoorSDK::TestAdNetwork> firstNetwork;
    {
        ShippedGame::Options options;
        options.configure = [](QuillmoorSDK::SDKSettings& settings) { settings.adLoadDelaySeconds = 0.25; };
        ShippedGame game(options);
        ASSERT_TRUE(game.ReachStartScreen());
        // What the booted game set up: singletons remembered, hooks, fetched remote values.
        ASSERT_TRUE(GameManager::Instance() && UIManager::Instance() && RaceManager::Instance());
        ASSERT_TRUE(GameManager::IsValid && GameEventHub::IsValid);
        ASSERT_TRUE(QuillmoorSDK::QM_GameHooks::Get().IsWaitOpenAd &&
                    QuillmoorSDK::QM_GameHooks::Get().ShowSplash);
        ASSERT_TRUE(QuillmoorSDK::FirebaseManager::IsReady());
        ASSERT_TRUE(Resources::LoadPrefab(UIManager::START_VIEW_PATH));
        firstNetwork = QuillmoorSDK::ServiceClients::All().testAdNetwork;
        // And what a test or a player adds on top.
        Input::InjectKeyDown(KeyCode::W);
        Input::InjectPointerDown({100.0f, 100.0f});
        game.Frame();
        ASSERT_TRUE(Input::GetKey(KeyCode::W) && Input::GetMouseButton(0));
        Random::InitState(99);
        Random::Range(0, 10);
        Screen::SetResolution(768, 1024);
        game.platform().reachability = NetworkReachability::NotReachable;
        QuillmoorSDK::MediationManager::IsSkipResumeAds = true;
        PlayerPrefs::SetInt("NotYetSaved", 5);
    }
    EXPECT_TRUE(firstNetwork.expired()) << "the world's service clients went with it";

    TestWorld next;
    Log::Capture log;
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Random::seed(), 1u);
    EXPECT_EQ(Random::NextBits(), RandomStream(1).Next()) << "the sequence starts as seeded with 1";
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_FALSE(Screen::IsShown());
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_EQ(Platform::Get().internetReachability(), NetworkReachability::ViaLocalArea);
    EXPECT_FALSE(PlayerPrefs::HasKey("NotYetSaved")) << "the fresh world is bound to an empty store";
    EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));

    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance(), nullptr);
    EXPECT_EQ(RaceManager::Instance(), nullptr);
    EXPECT_EQ(GameEventHub::Instance(), nullptr);
    EXPECT_FALSE(GameManager::IsValid);
    EXPECT_FALSE(GameEventHub::IsValid);
    EXPECT_FALSE(QuillmoorSDK::MediationManager::IsSkipResumeAds);
    EXPECT_FALSE(QuillmoorSDK::FirebaseManager::IsReady());
    EXPECT_FALSE(QuillmoorSDK::QM_GameHooks::Get().IsWaitOpenAd);
    EXPECT_FALSE(QuillmoorSDK::QM_GameHooks::Get().ShowSplash);
    const QuillmoorSDK::SDKSettings content =
        QuillmoorSDK::SDKSettings::Load(Resources::ContentRoot().string(), "");
    EXPECT_EQ(QuillmoorSDK::SDKSettings::Current().adLoadDelaySeconds, content.adLoadDelaySeconds);
    EXPECT_NE(QuillmoorSDK::SDKSettings::Current().adLoadDelaySeconds, 0.25);

    EXPECT_EQ(Resources::LoadPrefab(UIManager::START_VIEW_PATH), nullptr) << "no scene registered it here";
    EXPECT_TRUE(log.Contains(UIManager::START_VIEW_PATH));
}

// The store stands for the disk: a relaunch is a fresh world bound to it, and
// finds what the last world wrote, but nothing else of it.
TEST(FreshWorld, ARelaunchKeepsWhatWasStoredAndNothingElse) {
    ShippedGame game;
    ASSERT_TRUE(game.ReachStartScreen());
    PlayerPrefs::SetInt("Written", 7);
    Input::InjectKeyDown(KeyCode::Space);
    game.Frame();
    const int64_t first = game.world().id();
    game.Relaunch();
    EXPECT_NE(game.world().id(), first);
    EXPECT_EQ(PlayerPrefs::GetInt("Written"), 7);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(UIManager::Instance(), nullptr) << "the race scene is not loaded yet in the new world";
}
