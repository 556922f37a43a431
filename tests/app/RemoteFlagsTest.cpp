// The remote flags through the shipped game: for every key of the remote
// defaults, the values that change what the game does (and odd ones), a
// headless session of a few levels played by the autopilot must play them
// all. A game that asks for a connection the device lacks ends its session
// with a clear line and its own exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShippedGame.h"
#include "app/Loops.h"
#include "engine/core/GameObject.h"
#include "engine/platform/TestPlatform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/RaceManager.h"
#include "game/screens/ConnectionView.h"
#include "game/screens/UIManager.h"
#include "sdk/FirebaseManager.h"

namespace {

struct FlagCase {
    const char* name;
    const char* values;  // the remote values served, over the defaults
};

// GoogleTest finds this by argument lookup and uses it to print the parameter, so a failure shows
// the case's name and JSON instead of raw bytes.
void PrintTo(const FlagCase& c, std::ostream* out) { *out << c.name << " " << c.values; }

// Booleans flipped from their defaults; numbers low, high and off (zero,
// negative, or outside what the key means).
const FlagCase kCases[] = {
    {"Defaults", "{}"},
    {"RequireConnectionOnline", R"({"require_connection": true})"},
    {"CollapsibleInRaceSoon",
     R"({"show_collap_ad": true, "enable_collap_ingame": true, "collap_time_count": 1})"},
    {"CollapsibleInRaceAtOnce",
     R"({"show_collap_ad": true, "enable_collap_ingame": true, "collap_time_count": 0})"},
    {"CollapsibleInRaceNever",
     R"({"show_collap_ad": true, "enable_collap_ingame": true, "collap_time_count": 100000})"},
    {"CollapsibleInRaceNegative",
     R"({"show_collap_ad": true, "enable_collap_ingame": true, "collap_time_count": -5})"},
    {"CollapsibleShowOnly", R"({"show_collap_ad": true})"},
    {"CollapsibleInGameOnly", R"({"enable_collap_ingame": true})"},
    {"NewPetBeforeTheRace", R"({"new_pet_config": 1})"},
    {"NewPetOff", R"({"new_pet_config": 0})"},
    {"NewPetUnknown", R"({"new_pet_config": 3})"},
    {"NewPetNegative", R"({"new_pet_config": -1})"},
    {"NoRatingPopup", R"({"rating_popup": false})"},
    {"RatingEveryLevel", R"({"rating_location": 1, "rate_interval": 1})"},
    {"RatingNever", R"({"rating_location": 100000})"},
    {"RatingIntervalOff", R"({"rating_location": 0, "rate_interval": 0})"},
    {"RatingNegative", R"({"rating_location": -4, "rate_interval": -3})"},
    {"NoModeChoice", R"({"enable_choose_mode": false})"},
    {"NoBoost", R"({"enable_boost": false})"},
    {"PetTimeOff", R"({"pet_time_config": 0})"},
    {"PetTimeOneSecond", R"({"pet_time_config": 1})"},
    {"PetTimeLong", R"({"pet_time_config": 1000000})"},
    {"PetTimeNegative", R"({"pet_time_config": -10})"},
    {"ShowMrec", R"({"show_mrec": true})"},
    {"VersionText", R"({"enable_version_text": true})"},
    {"InterDelay", R"({"inter_delay_time": 100000})"},
    {"InterstitialsEveryTime", R"({"ads_interval": 0})"},
    {"InterstitialsNever", R"({"ads_interval": 100000})"},
    {"InterstitialsNegative", R"({"ads_interval": -30})"},
    {"NoOpenAds", R"({"show_open_ads": false})"},
    {"OpenAdOnTheFirstOpen", R"({"show_open_ads_first_open": true})"},
    {"NoResumeAds", R"({"resume_ads": false})"},
    {"ResumeWithOpenAd", R"({"resume_open_ad": true})"},
    {"NoCountdownResume", R"({"enable_countdown_resume": false})"},
    {"NoAdDisplaySwitch", R"({"hien_qc": false})"},
    {"NoMediatedAds", R"({"mediation_enable_ad": false})"},
    {"DrawThemeOff", R"({"draw_theme": 0})"},
    {"DrawThemeHigh", R"({"draw_theme": 99})"},
};

// Together with kLevels this makes a session play levels 4, 5 and 6.
constexpr int kStartLevel = 4;  // boosts and the connection check begin here
constexpr int kLevels = 3;

struct SessionRun {
    int exitCode = -1;
    std::string report;
};

// Plays the session inside the test process, in the world the caller has prepared, so the caller
// can still inspect that world and its errors afterwards. The report goes through a temporary file
// because the session writes to a FILE*.
SessionRun PlaySession(ShippedGame& game, int levels) {
    App::AppOptions options;
    options.headless = true;
    options.levels = levels;
    options.report = "json";
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::tmpfile(), std::fclose);
    SessionRun run;
    run.exitCode = App::PlaySession(game.world(), game.clock(), options, out.get());
    // Writing left the position at the end of the file; without going back to the start the loop
    // below would read nothing. It joins the pieces, so report lines longer than the buffer stay
    // whole.
    std::rewind(out.get());
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out.get())) run.report += buffer;
    return run;
}

// The values are laid over the remote defaults, so a case lists only the keys it changes and "{}"
// plays the defaults.
ShippedGame::Options SessionOptions(const std::string& values) {
    ShippedGame::Options options;
    options.remoteValues = values;
    options.startLevel = kStartLevel;
    return options;
}

// A first launch fetches the remote values and stores them; the values read
// at start-up (the connection requirement, where the new pet is offered...)
// are in force from the next launch on, where the session is played.
void LaunchOnceToFetch(ShippedGame& game) {
    bool stored = false;
    auto& fetched = QuillmoorSDK::FirebaseManager::OnRemoteConfigFetched.Value();
    // The listener writes to a local variable by reference, so it must not outlive this function.
    const auto listening = fetched.Add([&](bool) { stored = true; });
    const bool done = game.RunUntil([&] { return stored; }, 10.0);
    // Removed before the assertion below, which returns from the function on failure and would
    // leave the listener pointing at a dead variable.
    fetched.Remove(listening);
    // A fatal assertion ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(done) << "the remote values were fetched and stored";
    // Checked before the relaunch, so an error of the first launch is reported as such and not
    // blamed on the session.
    EXPECT_TRUE(game.Errors().empty()) << "first launch: " << ::testing::PrintToString(game.Errors());
    game.Relaunch();
}

class RemoteFlags : public ::testing::TestWithParam<FlagCase> {};

}  // namespace

// The flags are fetched in one launch and the session is played in the next. The run must exit as
// played, finish every race and log no errors.
TEST_P(RemoteFlags, AHeadlessSessionPlaysEveryLevel) {
    ShippedGame game(SessionOptions(GetParam().values));
    ASSERT_NO_FATAL_FAILURE(LaunchOnceToFetch(game));
    const SessionRun run = PlaySession(game, kLevels);
    EXPECT_EQ(run.exitCode, App::SESSION_PLAYED) << run.report;
    std::istringstream lines(run.report);
    std::string line;
    // Holds the level the next report line must show; the summary line does not advance it.
    int level = kStartLevel;
    while (std::getline(lines, line)) {
        const auto entry = nlohmann::json::parse(line);
        if (entry.contains("summary")) continue;
        EXPECT_EQ(entry["level"], level++) << line;
        EXPECT_GE(entry["rank"].get<int>(), 1) << "the race was not finished: " << line;
    }
    // Three finished levels move the counter from 4 to 7. A session that stopped early leaves it
    // lower, which the checks inside the loop alone would not notice.
    EXPECT_EQ(level, kStartLevel + kLevels) << run.report;
    EXPECT_TRUE(game.Errors().empty()) << ::testing::PrintToString(game.Errors());
}

// The case name becomes the end of the test name, as in
// Values/RemoteFlags.AHeadlessSessionPlaysEveryLevel/Defaults. Names in the table must therefore
// be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(Values, RemoteFlags, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FlagCase>& info) {
                             return std::string(info.param.name);
                         });

// Collects the keys set by the cases and looks up every key of the remote defaults among them. A
// key added to the defaults therefore needs a case in kCases before this passes.
TEST(RemoteFlagsTable, NamesEveryRemoteKey) {
    std::set<std::string> named;
    for (const FlagCase& c : kCases) {
        const nlohmann::json values = nlohmann::json::parse(c.values);
        for (const auto& [key, value] : values.items()) named.insert(key);
    }
    const auto keys = Engine::Resources::ReadContent("RemoteConfig/RemoteConfigData");
    ASSERT_TRUE(keys);
    int count = 0;
    for (const Engine::ContentNode& entry : (*keys)["_data"].Elements()) {
        const std::string key = entry["VariableName"].ExpectString();
        EXPECT_TRUE(named.count(key)) << "no case of the flags matrix sets \"" << key << "\"";
        ++count;
    }
    // An empty list of defaults would skip the loop and pass without checking anything.
    EXPECT_GT(count, 0);
}

TEST(RemoteFlagsOffline, RequiringAConnectionOfflineShowsThePopupAndEndsTheSession) {
    ShippedGame game(SessionOptions(R"({"require_connection": true})"));
    ASSERT_NO_FATAL_FAILURE(LaunchOnceToFetch(game));  // online: the requirement is fetched and kept
    // The connection is cut only after the fetch, which needs it, and before the session, which
    // must find it gone.
    game.platform().reachability = Engine::NetworkReachability::NotReachable;
    const SessionRun run = PlaySession(game, kLevels);
    EXPECT_EQ(run.exitCode, App::SESSION_NEEDS_NETWORK) << run.report;
    // The world outlives the session, so the popup can still be looked up after play has ended.
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(ui && ui->ConnectionView());
    EXPECT_TRUE(ui->ConnectionView()->gameObject()->activeInHierarchy())
        << "the connection popup is what stopped play";
    // One matching message is enough; other errors may be logged around it.
    bool saidWhy = false;
    for (const std::string& error : game.Errors())
        saidWhy = saidWhy || error.find("needs an internet connection") != std::string::npos;
    EXPECT_TRUE(saidWhy) << ::testing::PrintToString(game.Errors());
}

namespace {

// Where the object's rectangle is on the screen, in pixels.
Engine::Rect OnScreen(Engine::GameObject* go) {
    // The world rectangle is in canvas units, and the root canvas's scale turns it into pixels: at
    // scale 2, x 10 and width 50 become 20 and 100. An object without a RectTransform or a canvas
    // above it gives an empty rectangle.
    auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform());
    Engine::Canvas* canvas = go->GetComponentInParent<Engine::Canvas>();
    if (!rect || !canvas) return {};
    const Engine::Rect area = rect->worldRect();
    const float scale = canvas->rootCanvas()->scaleFactor();
    return {area.x * scale, area.y * scale, area.width * scale, area.height * scale};
}

// The comparisons are strict, so rectangles that only touch do not overlap: one spanning x 0 to
// 100 and one starting at x 100 are apart.
bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// Unlike the session tests, this one has no separate fetching launch; it drives a single launch by
// hand to the results screen.
TEST(RemoteFlagsMrec, TheResultsLeaveTheMrecAndTheBannerRoomAndNoThanksGoesOn) {
    ShippedGame game(SessionOptions(R"({"show_mrec": true})"));
    ASSERT_TRUE(game.ReachStartScreen());
    ASSERT_TRUE(game.PlayToResults());
    ASSERT_TRUE(game.RunUntilPressable("EndView/BtnNoThanks", 10.0));

    // The test ads are recognised by their label text, and the label's parent gives the area the
    // ad covers.
    std::vector<std::pair<std::string, Engine::Rect>> ads;
    for (Engine::Text* label : game.world().FindObjectsOfType<Engine::Text>())
        if (label->text == "Test MREC ad" || label->text == "Test banner ad")
            ads.emplace_back(label->text, OnScreen(label->transform()->parent()->gameObject()));
    // Must hold before the overlap checks, which would pass without comparing anything if no ad
    // were found.
    ASSERT_EQ(ads.size(), 2u) << "the MREC and the banner are both up";

    for (const char* path : {"EndView/Reward", "EndView/Rank1", "EndView/Rank2", "EndView/Rank3",
                             "EndView/BtnBonus", "EndView/BtnNoThanks"}) {
        Engine::GameObject* part = game.Find(path);
        ASSERT_NE(part, nullptr) << path;
        for (const auto& [ad, area] : ads)
            EXPECT_FALSE(Overlap(OnScreen(part), area)) << ad << " covers " << path;
    }
    ASSERT_TRUE(game.Press("EndView/BtnNoThanks"));
    // Play began at level 4, so leaving the results must load level 5. The instance is tested
    // first because there may be no race manager while the level changes.
    EXPECT_TRUE(game.RunUntil(
        [] { return RaceManager::Instance() && RaceManager::Instance()->LoadedLevel() == kStartLevel + 1; },
        10.0));
}
