/*
 * Covers the level format from both sides: tracks built in code go through Validate, JSON text
 * goes through Parse, and the shipped level files go through Read. The broken cases start from a
 * good track, spoil one thing and look for a part of the error message, so both the refusal and
 * its wording are held fixed. Changing a limit or a message in the template means changing the
 * matching row here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"

#include "game/race/LevelTemplate.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// Gives each segment a source position, as the parser would, so that the messages built from it
// have one to quote.
SegmentTemplate Seg(SPEED_TYPE surface, float length, float height = 0.0f) {
    SegmentTemplate s;
    s.surface = surface;
    s.length = length;
    s.height = height;
    s.where = "level.json:9:9";
    return s;
}

LevelTemplate Good() {
    LevelTemplate level;
    level.name = "test";
    level.forms = {ANIMAL_TYPE::HORSE, ANIMAL_TYPE::MONKEY};
    // The broken cases address these by index: 0 land, 1 wall, 2 raised land, 3 slope, 4 land, 5
    // water. Reordering them would make a case break something else.
    level.segments = {Seg(SPEED_TYPE::LAND, 10),      Seg(SPEED_TYPE::CLIMB, 0, 2.5f),
                      Seg(SPEED_TYPE::LAND, 6, 2.5f), Seg(SPEED_TYPE::SLOPE, 5, 0.0f),
                      Seg(SPEED_TYPE::LAND, 4),       Seg(SPEED_TYPE::WATER, 10)};
    return level;
}

}  // namespace

TEST(LevelTemplate, GoodTrackPassesAndFinishIsTrackLength) {
    const LevelTemplate level = Good();
    EXPECT_NO_THROW(level.Validate());
    // The wall at index 1 has length 0 and adds nothing, so the track is 35 units after the start
    // pad.
    EXPECT_FLOAT_EQ(level.FinishZ(), level.start + 10 + 6 + 5 + 4 + 10);
}

// Each broken track names the element and the rule it breaks.
TEST(LevelTemplate, TrackRulesAreEnforced) {
    struct Case {
        const char* what;
        void (*breakIt)(LevelTemplate&);
        const char* message;
    };
    // Some rows change two things so that just the intended rule fails. The low wall sets both the
    // wall and the land behind it to 1.5, because otherwise the two heights would disagree.
    // Erasing index 4 removes the flat land, so that water meets the slope directly.
    const Case cases[] = {
        {"no forms", [](LevelTemplate& l) { l.forms.clear(); }, "1 to 3 forms"},
        {"form twice", [](LevelTemplate& l) { l.forms.push_back(ANIMAL_TYPE::HORSE); }, "offered twice"},
        {"long start pad", [](LevelTemplate& l) { l.start = 5; }, "start pad"},
        {"pad inside the bot sensor", [](LevelTemplate& l) { l.start = 1; }, "start pad 1 must be 1.25 to 2"},
        {"short finish", [](LevelTemplate& l) { l.finish = 1; }, "finish"},
        {"low wall", [](LevelTemplate& l) { l.segments[1].height = l.segments[2].height = 1.5f; },
         "rise at least 2"},
        {"wall onto water", [](LevelTemplate& l) { l.segments[2].surface = SPEED_TYPE::WATER; },
         "followed by a LAND section"},
        {"wall with length", [](LevelTemplate& l) { l.segments[1].length = 1; }, "no length"},
        {"step up without wall", [](LevelTemplate& l) { l.segments[4].height = 0.5f; },
         "put a CLIMB wall or a SLOPE"},
        {"water after slope", [](LevelTemplate& l) { l.segments.erase(l.segments.begin() + 4); },
         "WATER right after a SLOPE"},
        {"flat slope", [](LevelTemplate& l) { l.segments[3].height = 2.5f; }, "must change the height"},
        {"zero length", [](LevelTemplate& l) { l.segments[0].length = 0; }, "must be above 0"},
        {"obstacle outside",
         [](LevelTemplate& l) {
             ObstacleTemplate o;
             // The segment is 10 long, so 9.8 leaves 0.2 to its end where 0.5 is required.
             o.at = 9.8f;
             o.suitable = {ANIMAL_TYPE::ELEPHANT};
             o.where = "level.json:3:4";
             l.segments[0].obstacles.push_back(o);
         },
         "level.json:3:4: obstacle at 9.8 must stand 0.5 inside"},
        {"obstacle nobody passes",
         [](LevelTemplate& l) {
             ObstacleTemplate o;
             o.at = 5;
             // The list of suitable animals is left empty, so no form could ever clear the
             // obstacle.
             l.segments[0].obstacles.push_back(o);
         },
         "at least one animal"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one case's damage out of the next.
        LevelTemplate level = Good();
        c.breakIt(level);
        try {
            level.Validate();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const Engine::ContentError& e) {
            // Compares a part of the text, so the position in front of the message may vary unless
            // the row includes it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(LevelTemplate, EveryLevelFileReadsAndKeepsTheTrackRules) {
    const std::filesystem::path folder = Engine::Resources::ContentRoot() / "Prefabs/Levels";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The stem drops the extension, because content is asked for by its path without one.
        const std::string path = "Prefabs/Levels/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto root = Engine::Resources::ReadContent(path);
        ASSERT_TRUE(root);
        LevelTemplate level;
        EXPECT_NO_THROW(level = LevelTemplate::Read(*root, path));
        EXPECT_GT(level.FinishZ(), 80.0f);
        ++count;
    }
    // Keeps the test from passing without checking anything when the folder is empty or nearly so.
    EXPECT_GE(count, 10);
}

// Well-typed but absurd values are refused at the value, before the builder
// makes a billion seams or the race lasts for minutes.
TEST(LevelTemplate, ValuesBeyondWhatARaceCanPlayAreRefusedAtLoad) {
    // Keeps everything on one line so that columns can be counted: the prefix is 31 characters,
    // and with a four-letter surface such as WOOD or LAND the length value begins at column 62.
    // The CLIFF row is one letter longer and therefore leaves out the position.
    auto level = [](const std::string& track, const std::string& extra = "") {
        return "{\"forms\": [\"HORSE\"]" + extra + ", \"track\": [" + track + "]}";
    };
    std::string obstacles;
    for (int i = 0; i < 500; ++i)
        obstacles += std::string(i ? "," : "") + "{\"at\": 1, \"pass\": [\"ELEPHANT\"]}";
    // The texts are owned strings because several are put together at run time.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {level(R"({"surface": "WOOD", "length": 1e9})"),
         "level.json:1:62: /track/0/length: expected number from -200 to 200"},
        {level(R"({"surface": "CLIFF", "length": 3.4e38})"),
         "/track/0/length: expected number from -200 to 200"},
        {level(R"({"surface": "LAND", "length": 1e400})"),
         "level.json:1:62: number 1e400 is beyond the range"},
        {level(R"({"surface": "LAND", "length": 10})", ", \"width\": 1e30"),
         "/width: expected number from 0 to 12"},
        {level(R"({"surface": "LAND", "length": 10, "height": -1e30})"),
         "/track/0/height: expected number from -50 to 50"},
        {level(R"({"surface": "LAND", "length": 10, "obstacles": [)" + obstacles + "]}"),
         "/track/0/obstacles: holds 500 elements; at most 8 are allowed"},
        {level(std::string(R"({"surface": "LAND", "length": 30},)") +
               [] {
                   std::string many;
                   // Sixty sections of 150 plus the first 30 make 9030; the other 9.5 in the
                   // expected message comes from outside the listed sections. Each section is
                   // within its own limit of 200, so only the sum can be refused.
                   for (int i = 0; i < 60; ++i)
                       many += std::string(i ? "," : "") + R"({"surface": "LAND", "length": 150})";
                   return many;
               }()),
         "level.json:1:1: the track is 9039.5 long; a race runs at most 1500"},
    };
    for (const Case& c : cases) {
        try {
            LevelTemplate::Parse(c.text, "level.json");
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\nwanted: " << c.message;
        }
    }
}
