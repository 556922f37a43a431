// The zoo in headless sessions of the real binary: the skilled autopilot
// spends its spare coins there, and the levels bought make the player's
// races shorter.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/foundation/Configs.h"

namespace {

std::string RunBinary(const std::string& arguments) {
    const std::string command =
        std::string(std::getenv("FORMDASH_BINARY")) + " --headless " + arguments + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

struct Session {
    std::vector<nlohmann::json> levels;
    nlohmann::json summary;
};

Session RunJson(const std::string& arguments) {
    Session s;
    std::istringstream lines(RunBinary(arguments + " --report json"));
    for (std::string line; std::getline(lines, line);) {
        auto entry = nlohmann::json::parse(line);
        if (entry.contains("summary"))
            s.summary = entry["summary"];
        else
            s.levels.push_back(entry);
    }
    return s;
}

}  // namespace

// Sixty levels: the skilled autopilot visits the zoo with coins to spare and
// feeds; every feed is 100 coins gone from the next race's balance, and the
// summary adds the levels up. A novice never goes.
TEST(ZooSession, TheSkilledAutopilotFeedsWithItsSpareCoinsAndANoviceNeverVisits) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    const Session skilled = RunJson("--levels 60 --seed 7");
    ASSERT_EQ(skilled.levels.size(), 60u);
    int visits = 0, feeds = 0, bought = 0, coins = 0;
    for (const auto& level : skilled.levels) {
        const int before = level["coins_before"].get<int>();
        EXPECT_EQ(before, coins - 100 * level["zoo_feeds"].get<int>()) << level;
        if (level["zoo_visits"].get<int>() > 0) {
            EXPECT_GE(coins, 1000) << "a visit without coins to spare: " << level;
            EXPECT_GE(before, 400) << "the visit fed below the reserve: " << level;
        }
        EXPECT_LE(level["zoo_levels"].get<int>(), level["zoo_feeds"].get<int>() / 3) << level;
        visits += level["zoo_visits"].get<int>();
        feeds += level["zoo_feeds"].get<int>();
        bought += level["zoo_levels"].get<int>();
        coins = level["coins_after"].get<int>();
    }
    EXPECT_GT(visits, 3);
    EXPECT_GT(bought, 3);
    EXPECT_EQ(skilled.summary["zoo_visits"], visits);
    EXPECT_EQ(skilled.summary["zoo_feeds"], feeds);
    EXPECT_EQ(skilled.summary["zoo_levels"], bought);
    EXPECT_EQ(skilled.summary["zoo_coins"], feeds * 100);

    const Session novice = RunJson("--levels 12 --seed 7 --autopilot novice");
    ASSERT_EQ(novice.levels.size(), 12u);
    EXPECT_EQ(novice.summary["zoo_visits"], 0);

    const std::string text = RunBinary("--levels 4 --seed 7 --report text");
    EXPECT_NE(text.find("\nzoo: "), std::string::npos) << text;
}

// The same levels on the same seed, once with every animal at zoo level 2 and
// once at 0: the player's races are at least 5 % shorter.
TEST(ZooSession, EveryAnimalAtZooLevelTwoRacesAtLeastFivePercentFaster) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    TempDir plain, fed;
    {
        Engine::SqlitePreferenceStore store(fed / Engine::SqlitePreferenceStore::FileName);
        for (int a = 0; a < Configs::ANIMAL_TYPE_COUNT; ++a)
            store.SetInt("Level_" + Configs::ToString(static_cast<Configs::ANIMAL_TYPE>(a)), 2);
    }
    const std::string levels = "--levels 2 --start-level 10 --seed 7 --data-dir ";
    const Session base = RunJson(levels + plain.path.string());
    const Session faster = RunJson(levels + fed.path.string());
    ASSERT_EQ(base.levels.size(), 2u);
    ASSERT_EQ(faster.levels.size(), 2u);
    double baseTime = 0.0, fasterTime = 0.0;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(base.levels[i]["map"], faster.levels[i]["map"]);
        EXPECT_EQ(base.levels[i]["zoo_visits"], 0) << "the comparison is of stored levels only";
        EXPECT_EQ(faster.levels[i]["zoo_visits"], 0);
        baseTime += base.levels[i]["time"].get<double>();
        fasterTime += faster.levels[i]["time"].get<double>();
    }
    EXPECT_LE(fasterTime, 0.95 * baseTime)
        << "level 0: " << baseTime << " s, level 2: " << fasterTime << " s";
}
