#pragma once

#include <string>
#include <vector>

#include "game/foundation/Configs.h"
#include "game/race/LevelTemplate.h"

// Proves a level map playable with the forms it offers, by racing it headless
// on the stepped clock with the game's own racers, forms and track:
//  - the ideal schedule: the player's racer takes, for every stretch of the
//    track, the offered form that is fastest there (the breaker or flier at an
//    obstacle, switching near a wall's top to be carried over it); it must
//    finish, and its time is the map's ideal time;
//  - the bots' own choice rule with no reaction delay, in both bot lanes: they
//    must finish, so a bot never stalls anywhere on the map;
//  - every offered form alone, no switch at all: each must be clearly slower
//    than the ideal (SLOWER_FACTOR), or stuck.
// The rules the bots rely on (a usable form for every surface, a breaker or
// flier among the forms for every obstacle) are checked before any race.
struct LevelCheckOptions {
    double slowerFactor = 1.25;  // a single form must take at least this many ideal times
    double stuckSeconds = 6.0;   // game seconds without headway that count as stuck
    double stuckDistance = 0.5;  // world units of headway that count
    double maxSeconds = 180.0;   // game seconds a race may take at most
};

struct FormAloneRun {
    Configs::ANIMAL_TYPE form = Configs::ANIMAL_TYPE::MONKEY;
    bool finished = false;  // crossed the line before the check stopped looking
    bool stuck = false;     // made no headway for LevelCheckOptions::stuckSeconds
    double time = 0.0;      // finish time, or the game time when the check stopped
};

struct LevelCheckResult {
    std::string name;
    float length = 0.0f;     // the built level's track length (finish Z)
    int surfaceChanges = 0;  // boundaries between segments of different surfaces, pad and finish included
    bool idealFinished = false;
    double idealTime = 0.0;  // seconds from the start to the finish line
    int idealSwitches = 0;   // form switches the ideal schedule made
    bool botsFinished = false;
    double botTime[2] = {0.0, 0.0};
    std::vector<FormAloneRun> alone;
    std::vector<std::string> failures;  // empty when the map passes

    bool Passed() const { return failures.empty(); }
    // One line for the map: its figures, then OK or the failures.
    std::string Line() const;
};

// Checks the rules, then races the map the three ways (when the rules hold).
// Needs RaceContent::Register(): the forms are the content's models. The level
// must already be valid (LevelTemplate::Read validates what it reads).
LevelCheckResult CheckLevel(const LevelTemplate& level, const LevelCheckOptions& options = {});

// The level map `number` of the content ("Prefabs/Levels/Level07"), read and
// validated. Throws Engine::ContentError for a broken or missing file.
LevelTemplate LoadLevelMap(int number);
// "07" for 7: the map id in the resource path.
std::string MapId(int number);
