// The connection watch as the game builds it: with a connection required,
// a player from level 4 on who is offline gets the connection notice, which
// keeps coming back until the device is online again.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/screens/UIManager.h"

namespace {

struct Watch {
    const char* name;
    int level;
    bool required;
    bool online;
    bool notice;
};

void PrintTo(const Watch& w, std::ostream* out) { *out << w.name; }

ShippedGame::Options Device(const Watch& w) {
    ShippedGame::Options options;
    options.startLevel = w.level;
    // As kept from an earlier fetch: an offline device fetches nothing.
    options.remoteValues = std::string(R"({"require_connection": )") + (w.required ? "true" : "false") + "}";
    options.beforeBoot = [online = w.online, required = w.required] {
        Engine::PlayerPrefs::SetInt("require_connection", required ? 1 : 0);
        static_cast<Engine::TestPlatform&>(Engine::Platform::Get()).reachability =
            online ? Engine::NetworkReachability::ViaLocalArea : Engine::NetworkReachability::NotReachable;
    };
    return options;
}

class ConnectionWatch : public ::testing::TestWithParam<Watch> {};

}  // namespace

TEST_P(ConnectionWatch, TheNoticeComesOnlyOfflineFromLevelFourWhenRequired) {
    const Watch& w = GetParam();
    ShippedGame game(Device(w));
    if (!w.notice) {
        ASSERT_TRUE(game.ReachStartScreen());
        game.Run(3.0);
        EXPECT_EQ(game.FindButton("ConnectionView/BtnRetry"), nullptr);
        EXPECT_FALSE(UIManager::Instance()->IsBlockConnection);
        EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
        return;
    }
    ASSERT_TRUE(game.RunUntilPressable("ConnectionView/BtnRetry")) << "no connection notice";
    EXPECT_TRUE(UIManager::Instance()->IsBlockConnection);

    // A retry while still offline: the notice fades out and the watch opens it again.
    ASSERT_TRUE(game.RunUntilPopupsSettle());
    ASSERT_TRUE(game.Press("ConnectionView/BtnRetry"));
    game.Run(1.0);
    ASSERT_TRUE(game.RunUntilPressable("ConnectionView/BtnRetry", 3.0)) << "the notice did not come back";
    EXPECT_TRUE(UIManager::Instance()->IsBlockConnection);
    Engine::Button* start = game.FindButton("StartGroup/BtnStart");
    EXPECT_TRUE(!start || !game.WhyNotPressable(start).empty()) << "the player got past the notice offline";

    // Online again: a retry lets the player on.
    game.platform().reachability = Engine::NetworkReachability::ViaLocalArea;
    ASSERT_TRUE(game.RunUntilPopupsSettle());
    ASSERT_TRUE(game.Press("ConnectionView/BtnRetry"));
    ASSERT_TRUE(game.ReachStartScreen(10.0));
    game.Run(3.0);
    EXPECT_EQ(game.FindButton("ConnectionView/BtnRetry"), nullptr);
    EXPECT_FALSE(UIManager::Instance()->IsBlockConnection);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Devices, ConnectionWatch,
                         ::testing::Values(Watch{"OfflineFromLevelFour", 4, true, false, true},
                                           Watch{"OfflineBeforeLevelFour", 3, true, false, false},
                                           Watch{"OfflineNotRequired", 4, false, false, false},
                                           Watch{"OnlineRequired", 4, true, true, false}),
                         [](const ::testing::TestParamInfo<Watch>& info) {
                             return std::string(info.param.name);
                         });
