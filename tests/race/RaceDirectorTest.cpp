// What the race director records for the racers: the finishing order, once
// per racer, and the player's finish ending the race.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/race/PlayerController.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

// Finishes are reported by calling OnPlayerFinish directly, so the test sets the order itself:
// racer 2, then the player, each twice.
TEST(RaceDirector, RecordsEachFinisherOnceAndAdvancesTheLevelOnThePlayersFinish) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 10)}));
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    // Half a second is too short to cover the 10 units, so the list holds only the finishes
    // reported below.
    kit.Run(0.5);
    RaceManager& race = *kit.race;
    const int level = UserData::CurrentLevel();

    race.OnPlayerFinish(&kit.Racer(2));
    race.OnPlayerFinish(&kit.Racer(2));
    EXPECT_EQ(race.ListFinished().size(), 1u);
    EXPECT_EQ(UserData::CurrentLevel(), level) << "a bot's finish changes nothing else";
    race.OnPlayerFinish(&kit.Player());
    // The repeated report must not advance the level again: the check below wants level + 1, not
    // level + 2.
    race.OnPlayerFinish(&kit.Player());
    ASSERT_EQ(race.ListFinished().size(), 2u);
    EXPECT_EQ(race.ListFinished()[0], &kit.Racer(2));
    EXPECT_EQ(race.ListFinished()[1], &kit.Player());
    EXPECT_EQ(UserData::CurrentLevel(), level + 1) << "once per player finish";
    EXPECT_TRUE(race.IsRacing()) << "the bots race on";
}

TEST(RaceDirector, BotPacingByLevelAndRaceClock) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 10)}), 0);
    RaceManager& race = *kit.race;
    // The rate is a hundredth of the level, capped at 0.35: level 10 gives 0.1, and level 40 gives
    // 0.35 rather than 0.4.
    const std::pair<int, float> rates[] = {{0, 0.0f}, {1, 0.01f}, {10, 0.1f}, {35, 0.35f}, {40, 0.35f}};
    for (auto [level, rate] : rates) {
        race.SetLoadedLevel(level);
        EXPECT_FLOAT_EQ(race.GetInstanceReactionRate(), rate) << "level " << level;
    }
    struct Case {
        int level;
        double raceTime;
        float multiplier;
    };
    // Level 2 steps through 0.5, 1 and 2 as the race goes on, while level 1 is already at 2 by 5.1
    // s.
    const Case cases[] = {{2, 1.0, 0.5f}, {2, 5.1, 1.0f}, {1, 5.1, 2.0f}, {2, 15.1, 2.0f}, {1, 15.1, 2.0f}};
    for (const Case& c : cases) {
        race.SetLoadedLevel(c.level);
        // Begun anew for each case, so that raceTime counts from zero instead of adding to the
        // runs before it.
        race.BeginRaceClock();
        kit.Run(c.raceTime);
        EXPECT_FLOAT_EQ(race.GetMultiplyer(), c.multiplier)
            << "level " << c.level << " at " << c.raceTime << " s";
    }
}
