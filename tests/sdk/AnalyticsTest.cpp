/*
 * Checks the way events take from the SDKManager calls to the rows of the event log, which
 * Events() reads back per service. Analytics events wait in a queue until FirebaseManager is
 * ready, so these tests first raise events or first wait, depending on which side of that moment
 * they look at. Attribution and design events are read back with no such wait. The last tests use
 * the event log and the settings loader directly, on files in the fixture's folder, to check how
 * they cope with damaged or unusable input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SdkFixture.h"
#include "engine/core/Time.h"

using namespace QuillmoorSDK;
using Engine::PlayerPrefs;
using ::testing::ElementsAre;

namespace {

// Adds nothing to SdkTest; it gives these tests a suite name of their own.
class AnalyticsTest : public SdkTest {};

TEST_F(AnalyticsTest, EventsRaisedBeforeReadyAreSentOnceInOrderBeforeLaterOnes) {
    FirebaseManager* firebase = StartFirebase();
    // Readiness needs time to pass after the start, so the three events below are raised while the
    // queue is still holding them back.
    ASSERT_FALSE(FirebaseManager::IsReady());
    SDKManager::AddTrackingEvent("start_level_1");
    SDKManager::AddUniqueEvent("First_horse_use");
    SDKManager::AddTrackingEvent("win_level_1");
    EXPECT_TRUE(Events("analytics").empty());
    EXPECT_TRUE(SDKManager::CheckUniqueKey("First_horse_use"));  // stored at the call, while still queued
    ASSERT_TRUE(RunUntil([] { return FirebaseManager::IsReady(); }, 2.0));
    SDKManager::AddTrackingEvent("start_level_2");
    // The extra second leaves room for a second sending to show up: ElementsAre compares the whole
    // list, so a repeated event would fail it.
    Run(1.0);
    EXPECT_THAT(Events("analytics"),
                ElementsAre("start_level_1", "First_horse_use", "win_level_1", "start_level_2"));
    EXPECT_TRUE(firebase->QueuedEvents().empty());
    // The timeout is in seconds: 30 * 60 = 1800.
    EXPECT_DOUBLE_EQ(analytics().sessionTimeout(), 30 * 60.0);
}

TEST_F(AnalyticsTest, AUniqueEventIsSentOncePerInstallAcrossLaunches) {
    StartFirebase();
    ASSERT_TRUE(RunUntil([] { return FirebaseManager::IsReady(); }, 2.0));
    SDKManager::AddUniqueEvent("Stuck_level_3");
    // Refused within the same launch, since the first call has already stored the key.
    SDKManager::AddUniqueEvent("Stuck_level_3");
    // The stored key outlives the relaunch while the log starts afresh. Stuck_level_3 is therefore
    // refused again, and only the new key Stuck_level_4 gets a row.
    Relaunch();
    StartFirebase();
    ASSERT_TRUE(RunUntil([] { return FirebaseManager::IsReady(); }, 2.0));
    SDKManager::AddUniqueEvent("Stuck_level_3");
    SDKManager::AddUniqueEvent("Stuck_level_4");
    EXPECT_THAT(Events("analytics"), ElementsAre("Stuck_level_4"));  // the second launch's log
}

TEST_F(AnalyticsTest, AttributionAndDesignEventsGoToTheirServices) {
    StartFirebase();
    Engine::Log::Capture log;
    SDKManager::PushAFEvent("completed_level_1");
    SDKManager::PushAFEvent("custom", {{"k", "v"}});
    SDKManager::AddGADesignEvent("GA_start_level_1 ");
    // No frames are run between the calls and this read, so a row that waited for readiness would
    // be missing here.
    const auto rows = clients.eventLog->Read("attribution");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "completed_level_1");
    // An event without parameters is stored with an empty JSON object, not an empty string.
    EXPECT_EQ(rows[0].parameters, "{}");
    EXPECT_EQ(rows[1].parameters, R"({"k":"v"})");
    EXPECT_TRUE(log.Contains("====> Quillmoor SDK: af_sendEvent completed_level_1"));
    // The log line is written for the event without parameters but not for the one that carries
    // them.
    EXPECT_FALSE(log.Contains("af_sendEvent custom"));
    // The trailing space belongs to the event name and must arrive unchanged.
    EXPECT_THAT(Events("game_analytics"), ElementsAre("GA_start_level_1 "));
    auto& attribution = static_cast<LocalAttributionClient&>(*clients.attribution);
    EXPECT_EQ(attribution.host(), settings.attributionHostName);
    EXPECT_TRUE(attribution.adRevenueStarted());
}

TEST_F(AnalyticsTest, WithoutDependenciesNothingIsSentOrFetched) {
    // Set before the start, so that the first dependency check already finds them unavailable.
    analytics().SetDependencies(DependencyStatus::UnavailableMissing);
    WriteValues(R"({"ads_interval": 45})");
    Engine::Log::Capture log;
    FirebaseManager* firebase = StartFirebase();
    SDKManager::AddTrackingEvent("start_level_1");
    // Longer than the 2 seconds within which the other tests expect readiness.
    Run(3.0);
    EXPECT_FALSE(FirebaseManager::IsReady());
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
    EXPECT_TRUE(Events("analytics").empty());
    // The event is neither sent nor dropped; it stays in the queue.
    EXPECT_THAT(firebase->QueuedEvents(), ElementsAre("start_level_1"));
    // The written value does not reach PlayerPrefs, and the status still at NONE shows that no
    // fetch was begun.
    EXPECT_FALSE(PlayerPrefs::HasKey("ads_interval"));
    EXPECT_EQ(firebase->FetchStatus(), FirebaseManager::STATUS::NONE);
}

// The play-time events count game time: they stand still while the game clock is stopped.
TEST_F(AnalyticsTest, PlayTimeEventsFireOnGameTime) {
    StartFirebase();
    ASSERT_TRUE(RunUntil([] { return FirebaseManager::IsReady(); }, 2.0));
    // A coarse step keeps the long runs short: 119 seconds take 357 frames.
    const double dt = 1.0 / 3.0;
    // Stops just below the two-minute mark. The 600 seconds with the clock stopped add nothing,
    // and 2 more seconds of game time cross 120.
    Run(119.0, dt);
    EXPECT_TRUE(Events("analytics").empty());
    Engine::Time::SetTimeScale(0.0f);
    Run(600.0, dt);
    EXPECT_TRUE(Events("analytics").empty());
    Engine::Time::SetTimeScale(1.0f);
    Run(2.0, dt);
    EXPECT_THAT(Events("analytics"), ElementsAre("session_2m"));
    // Brings the total to about 32 minutes, past the last mark. The exact list also shows that
    // each mark fires once and that there is none at 25 minutes.
    Run(30 * 60.0, dt);
    EXPECT_THAT(Events("analytics"), ElementsAre("session_2m", "session_5m", "session_10m", "session_15m",
                                                 "session_20m", "session_30m"));
}

TEST_F(AnalyticsTest, EventLogKeepsItsRowsInAFileAndSurvivesAnUnusablePath) {
    const std::string file = (dir / "events.db").string();
    {
        // The inner scope destroys this log before the file is opened again, so the rows read
        // below must come from the file.
        EventLog log(file);
        log.Append("analytics", "start_level_1");
        log.Append("analytics", "ad_impression", R"({"value":0.002})");
    }
    EventLog reopened(file);
    // Called without a service name, Read() returns the rows in the order they were appended.
    const auto rows = reopened.Read();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "ad_impression");
    EXPECT_EQ(rows[1].parameters, R"({"value":0.002})");
    // Names with quotes are values, never part of the statement.
    reopened.Append("analytics", "x'); DROP TABLE events; --");
    EXPECT_EQ(reopened.Read().size(), 3u);

    Engine::Log::Capture capture;
    // The folder does not exist, so the file cannot be opened. The log reports that once, naming
    // the path, and keeps its rows in memory.
    EventLog broken((dir / "no/such/folder/events.db").string());
    broken.Append("analytics", "kept_in_memory");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("no/such/folder/events.db"));
    EXPECT_EQ(broken.Names("analytics").size(), 1u);
}

TEST_F(AnalyticsTest, ADamagedEventLogIsMovedAsideOnceAndLoggingGoesOn) {
    const auto file = dir / "events.db";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the log opens the file.
    std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a');  // not a database
    Engine::Log::Capture capture;
    {
        EventLog log(file.string());
        for (int i = 0; i < 30; ++i) log.Append("analytics", "win_level_" + std::to_string(i));
        EXPECT_EQ(log.Read().size(), 30u);
    }
    // Opening, 30 appends and a read together give one error: the damage is reported once, not
    // once per row.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("moved it to"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-1")) << "the damaged file is kept";
    // A fresh log on the same path finds the 30 rows, so they went to a new file there and not
    // just to memory.
    EXPECT_EQ(EventLog(file.string()).Read().size(), 30u);
}

TEST_F(AnalyticsTest, SettingsOverrideFromTheDataFolderAndReportBadValues) {
    // One good value and one of the wrong type sit in the same object, to show that a bad key does
    // not take its neighbours down with it.
    std::ofstream(dir / "sdk_config.json") << R"({"mediation": {"sdkKey": "override-key", "debug": "yes"},
                                                 "testAdNetwork": {"loadDelaySeconds": 2.5}})";
    Engine::Log::Capture log;
    SDKSettings loaded = SDKSettings::Load(Engine::Resources::ContentRoot().string(), dir.path.string());
    EXPECT_EQ(loaded.mediationSdkKey, "override-key");
    EXPECT_DOUBLE_EQ(loaded.adLoadDelaySeconds, 2.5);
    // The string "yes" is not converted; the setting stays false and a warning names its path.
    EXPECT_FALSE(loaded.mediationDebug);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("sdk_config.json: setting /mediation/debug is string, expected a boolean"));
    EXPECT_EQ(loaded.interstitial.android,
              settings.interstitial.android);  // untouched keys keep the content's

    // Opening the stream again replaces the earlier content. This JSON breaks off after the key,
    // so nothing from the file is used and the SDK key falls back to the content's.
    std::ofstream(dir / "sdk_config.json") << "{ \"platform\": ";
    log.Clear();
    loaded = SDKSettings::Load(Engine::Resources::ContentRoot().string(), dir.path.string());
    EXPECT_EQ(loaded.mediationSdkKey, settings.mediationSdkKey);
    EXPECT_TRUE(log.Contains("sdk_config.json:1:"));
}

}  // namespace
