// The browser build's event log (src/sdk/clients/web/EventLogInMemory.cpp),
// built natively: the page keeps the newest rows in memory, never more than
// the capacity, so a long visit's memory stays flat.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "sdk/clients/EventLog.h"

using QuillmoorSDK::EventLog;
using ::testing::ElementsAre;

TEST(EventLogInMemory, KeepsTheNewestRowsUpToItsCapacityOldestFirst) {
    EventLog log("events.db");
    constexpr int kExtra = 500;
    const int total = static_cast<int>(EventLog::BrowserCapacity) + kExtra;
    for (int i = 1; i <= total; ++i)
        log.Append(i % 2 ? "analytics" : "attribution", "event_" + std::to_string(i),
                   "{\"n\":" + std::to_string(i) + "}");

    const auto rows = log.Read();
    ASSERT_EQ(rows.size(), EventLog::BrowserCapacity);
    // The oldest went first; ids keep counting past the cap.
    EXPECT_EQ(rows.front().id, kExtra + 1);
    EXPECT_EQ(rows.front().name, "event_" + std::to_string(kExtra + 1));
    EXPECT_EQ(rows.front().parameters, "{\"n\":" + std::to_string(kExtra + 1) + "}");
    EXPECT_EQ(rows.back().id, total);
    for (size_t i = 1; i < rows.size(); ++i) ASSERT_EQ(rows[i].id, rows[i - 1].id + 1);

    // A service's rows are those of the kept ones.
    const auto analytics = log.Read("analytics");
    EXPECT_EQ(analytics.size(), EventLog::BrowserCapacity / 2);
    EXPECT_EQ(analytics.front().id, kExtra + 1);
    EXPECT_EQ(log.Names("attribution").back(), "event_" + std::to_string(total));

    // One more pushes out exactly one.
    log.Append("analytics", "late");
    EXPECT_EQ(log.Read().size(), EventLog::BrowserCapacity);
    EXPECT_EQ(log.Read().front().id, kExtra + 2);
    EXPECT_EQ(log.Names("analytics").back(), "late");
}

TEST(EventLogInMemory, BelowItsCapacityKeepsEveryRowAndNamesThemByService) {
    EventLog log("events.db");
    EXPECT_TRUE(log.Read().empty());
    log.Append("analytics", "start_level_1");
    log.Append("game_analytics", "GA_start_level_1 ");
    log.Append("analytics", "win_level_1");
    EXPECT_THAT(log.Names("analytics"), ElementsAre("start_level_1", "win_level_1"));
    EXPECT_THAT(log.Names(""), ElementsAre("start_level_1", "GA_start_level_1 ", "win_level_1"));
    EXPECT_EQ(log.Read("game_analytics").at(0).parameters, "{}");
    EXPECT_EQ(log.path(), "events.db");
}
