// The level maps as shipped: every one races to the finish with the ideal
// schedule and with the bots' rule, each form alone is clearly slower, and the
// generator writes exactly the checked-in files from the design table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "LevelCheck.h"
#include "LevelDesign.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "engine/resources/Resources.h"
#include "game/race/RaceContent.h"

using Configs::ANIMAL_TYPE;

namespace {

class LevelMaps : public ::testing::Test {
protected:
    // The checker's races run in worlds of their own inside this one, reading the content as it does.
    void SetUp() override { RaceContent::Register(); }

    TestWorld tw;
};

// Binary mode keeps line endings as they are on disk, since the result is compared byte for byte.
// A file that cannot be opened gives an empty string, which then shows up as a mismatch.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

LevelTemplate Fixture(const std::string& forms, const std::string& track) {
    return LevelTemplate::Parse(R"({"forms": )" + forms + R"(, "track": )" + track + "}", "fixture.json",
                                "fixture");
}

}  // namespace

TEST_F(LevelMaps, EveryMapPassesTheChecker) {
    const auto began = std::chrono::steady_clock::now();
    for (int n = 1; n <= 60; ++n) {
        const LevelCheckResult r = CheckLevel(LoadLevelMap(n));
        // A non-fatal check, so one run reports each failing map and not just the first.
        EXPECT_TRUE(r.Passed()) << r.Line();
    }
    // The time is printed for information only; no limit is enforced, so a slow machine cannot
    // fail the test.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("60 maps checked in %.1f s\n", seconds);
}

// The skilled autopilot of a headless session (the real binary, pressing the
// real buttons after a human reaction delay) races every map within 5% of
// the checker's ideal time.
TEST_F(LevelMaps, TheSkilledAutopilotComesWithinFivePercentOfTheIdealTimeOnEveryMap) {
    const char* binary = std::getenv("FORMDASH_BINARY");
    if (!binary) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    const std::string command = std::string(binary) + " --levels 60 --seed 5 --report json 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::map<int, double> raced;
    std::array<char, 4096> line{};
    while (fgets(line.data(), line.size(), pipe.get())) {
        const auto entry = nlohmann::json::parse(line.data());
        if (entry.contains("level"))
            raced[std::stoi(entry["map"].get<std::string>())] = entry["time"].get<double>();
    }
    ASSERT_EQ(raced.size(), 60u);
    double worst = 0.0;
    int worstMap = 0;
    for (const auto& [map, time] : raced) {
        const LevelCheckResult ideal = CheckLevel(LoadLevelMap(map));
        ASSERT_TRUE(ideal.idealFinished) << ideal.Line();
        EXPECT_LE(time, 1.05 * ideal.idealTime)
            << "map " << map << ": " << time << " s, ideal " << ideal.idealTime << " s";
        if (time / ideal.idealTime > worst) worst = time / ideal.idealTime, worstMap = map;
    }
    std::printf("worst time / ideal: %.3f on map %02d\n", worst, worstMap);
}

TEST_F(LevelMaps, TheGeneratorWritesTheCheckedInMaps) {
    const std::vector<LevelDesign> levels =
        ReadDesignTable(std::string(FORMDASH_LEVELGEN_DIR) + "/design.json");
    ASSERT_EQ(levels.size(), 60u);
    for (const LevelDesign& level : levels) {
        const auto file =
            Engine::Resources::FileFor(RaceContent::LevelPath(LevelDesign::MapId(level.number)));
        EXPECT_EQ(LevelJson(level), ReadFile(file)) << file;
    }
}

TEST_F(LevelMaps, TheFirstLevelsTeachTheForms) {
    EXPECT_EQ(LoadLevelMap(1).forms, (std::vector{ANIMAL_TYPE::FISH, ANIMAL_TYPE::HORSE}));
    EXPECT_EQ(LoadLevelMap(2).forms,
              (std::vector{ANIMAL_TYPE::HORSE, ANIMAL_TYPE::MONKEY, ANIMAL_TYPE::FISH}));
    EXPECT_EQ(LoadLevelMap(3).forms,
              (std::vector{ANIMAL_TYPE::HORSE, ANIMAL_TYPE::ELEPHANT, ANIMAL_TYPE::FISH}));
    // Each animal is first offered on the level after its unlock range ends.
    const std::pair<ANIMAL_TYPE, int> firstLevels[] = {
        {ANIMAL_TYPE::HORSE, 1},    {ANIMAL_TYPE::FISH, 1},    {ANIMAL_TYPE::MONKEY, 2},
        {ANIMAL_TYPE::ELEPHANT, 3}, {ANIMAL_TYPE::WOLF, 5},    {ANIMAL_TYPE::CAMEL, 7},
        {ANIMAL_TYPE::EAGLE, 10},   {ANIMAL_TYPE::RABBIT, 14}, {ANIMAL_TYPE::SQUIRREL, 19},
        {ANIMAL_TYPE::CHEETAH, 26},
    };
    std::vector<std::vector<ANIMAL_TYPE>> forms;
    for (int n = 1; n <= 60; ++n) forms.push_back(LoadLevelMap(n).forms);
    for (auto [animal, level] : firstLevels) {
        int first = 0;
        for (int n = 1; n <= 60 && !first; ++n)
            if (std::find(forms[n - 1].begin(), forms[n - 1].end(), animal) != forms[n - 1].end()) first = n;
        EXPECT_EQ(first, level) << Configs::ToString(animal);
    }
}

TEST_F(LevelMaps, TheCheckerRejectsMapsThePlayersCannotOrNeedNotSolve) {
    struct Case {
        const char* what;
        std::string forms, track, failure;
    } cases[] = {
        {"wood that no offered form can run on", R"(["HORSE", "FISH"])",
         R"([{"surface": "LAND", "length": 10}, {"surface": "WOOD", "length": 10}, {"surface": "LAND", "length": 10}])",
         "segment 2 WOOD"},
        {"an obstacle with no breaker among the forms", R"(["HORSE", "FISH"])",
         R"([{"surface": "LAND", "length": 20, "obstacles": [{"at": 10, "pass": ["ELEPHANT"]}]}])",
         "lists no offered form"},
        {"a cliff with the glider behind slot 0", R"(["HORSE", "SQUIRREL"])",
         R"([{"surface": "LAND", "length": 10}, {"surface": "CLIFF", "length": 10}, {"surface": "LAND", "length": 10}])",
         "segment 2 CLIFF"},
        {"land only: the horse alone is as fast as any schedule", R"(["HORSE", "MONKEY"])",
         R"([{"surface": "LAND", "length": 30}])", "HORSE alone finishes"},
    };
    for (const Case& c : cases) {
        const LevelCheckResult r = CheckLevel(Fixture(c.forms, c.track));
        ASSERT_FALSE(r.Passed()) << c.what;
        EXPECT_NE(r.failures.front().find(c.failure), std::string::npos)
            << c.what << ": " << r.failures.front();
    }
}

TEST_F(LevelMaps, BotsChangeFormOnlyOnGroundTheNewFormCanUse) {
    // Their sensor judges the land ahead while they are still on the cliff or
    // the wood; a runner taken there would stand still for good.
    struct Case {
        const char* what;
        std::string forms, track;
    } cases[] = {
        {"off a cliff in the glider", R"(["SQUIRREL", "HORSE"])",
         R"([{"surface": "LAND", "length": 10}, {"surface": "CLIFF", "length": 12}, {"surface": "LAND", "length": 10}])"},
        {"off wood in the rabbit", R"(["HORSE", "RABBIT"])",
         R"([{"surface": "LAND", "length": 10}, {"surface": "WOOD", "length": 12}, {"surface": "LAND", "length": 10}])"},
    };
    for (const Case& c : cases) {
        const LevelCheckResult r = CheckLevel(Fixture(c.forms, c.track));
        // Only the bots' finish matters in these short tracks; other complaints from the checker
        // are left out of the test, though the printed line helps to explain a failure.
        EXPECT_TRUE(r.botsFinished) << c.what << ": " << r.Line();
    }
}

TEST_F(LevelMaps, AFlyingBotStillJudgesTheGroundBelowIt) {
    // Once over the cliff it takes the runner for the long land, as the ideal
    // schedule does, instead of flying the rest of the way.
    const LevelCheckResult r = CheckLevel(Fixture(
        R"(["HORSE", "EAGLE"])",
        R"([{"surface": "LAND", "length": 10}, {"surface": "CLIFF", "length": 12}, {"surface": "LAND", "length": 60}])"));
    ASSERT_TRUE(r.Passed()) << r.Line();
    for (double bot : r.botTime) EXPECT_LT(bot, r.idealTime * 1.1) << r.Line();
}

TEST_F(LevelMaps, ABrokenDesignRowIsAnErrorNamingTheRow) {
    struct Case {
        std::string row, error;
    } cases[] = {
        {R"({"level": 1, "forms": ["HORSE", "DRAGON"], "track": "L20"})", "row 1: unknown animal \"DRAGON\""},
        {R"({"level": 1, "forms": ["HORSE", "FISH"], "length": 120, "changes": 4, "obstacles": 1, "seed": 1})",
         "row 1: obstacles need the ELEPHANT"},
        {R"({"level": 2, "forms": ["HORSE"], "track": "L20"})", "row 1: levels must be numbered"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto file = dir / "design.json";
        std::ofstream(file) << R"({"levels": [)" << c.row << "]}";
        try {
            ReadDesignTable(file.string());
            ADD_FAILURE() << c.row;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // A track the level reader refuses names the level and the track.
    LevelDesign water;
    water.number = 7;
    water.forms = {ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH};
    water.track = "L10 P8@2 W10 L10";
    try {
        LevelJson(water);
        ADD_FAILURE() << "water right after a slope";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Level07 (track \"L10 P8@2 W10 L10\")"), std::string::npos)
            << e.what();
    }
}
