// Whole races on small real tracks, built by the level builder and run on
// the stepped clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "RaceKit.h"
#include "engine/core/GameObject.h"
#include "game/control/BotInputController.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/race/ModelEagle.h"
#include "game/race/ModelSquirrel.h"
#include "game/race/ObstacleDebris.h"
#include "game/race/PlayerController.h"
#include "game/race/TerrainInfo.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// Bots that never change their mind: with no statistics every surface
// wants slot 0, the form they already have.
void FreezeBot(PlayerController& bot) { bot.GetComponent<BotInputController>()->InitBehavior({}); }

bool Finished(const RaceKit& kit, int racer) {
    for (const auto& p : kit.race->ListFinished())
        if (p == &kit.Racer(racer)) return true;
    return false;
}

int FinishPlace(const RaceKit& kit, int racer) {
    const auto& list = kit.race->ListFinished();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == &kit.Racer(racer)) return static_cast<int>(i) + 1;
    return 0;
}

float Z(const PlayerController& p) { return p.transform()->position().z; }
float Y(const PlayerController& p) { return p.transform()->position().y; }

// Drives the player like a player who knows the track: the form for the
// surface just ahead.
struct Pilot {
    RaceKit& kit;
    std::vector<std::pair<float, int>> schedule;  // from z on, use slot
    void Step() {
        PlayerController& p = kit.Player();
        int slot = 0;
        for (auto [z, s] : schedule)
            if (Z(p) >= z) slot = s;
        p.UpdateModelIndex(slot, false);
    }
    bool RunUntilFinished(double maxSeconds) {
        return kit.RunUntil(
            [&] {
                Step();
                return kit.Player().IsFinishedRace();
            },
            maxSeconds);
    }
};

}  // namespace

TEST(RaceScenario, HorseAndFishSwitchFinishesAndTheWrongFormLosesClearly) {
    // start pad | land 10 | water 10 | land 10 | finish
    RaceKit kit(Track(
        {ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH},
        {Segment(SPEED_TYPE::LAND, 10), Segment(SPEED_TYPE::WATER, 10), Segment(SPEED_TYPE::LAND, 10)}));
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH});
    FreezeBot(kit.Racer(1));  // stays the horse; racer 2 decides by itself
    kit.Start();
    const float waterZ = kit.level.start + 10;
    Pilot pilot{kit, {{0.0f, 0}, {waterZ - 0.8f, 1}, {waterZ + 10 - 0.8f, 0}}};

    bool sawWaterSpeed = false;
    ASSERT_TRUE(kit.RunUntil(
        [&] {
            pilot.Step();
            if (kit.Player().CurrentSpeedModify() == SPEED_TYPE::WATER && kit.Player().Speed() > 8.0f)
                sawWaterSpeed = true;
            return kit.Player().IsFinishedRace();
        },
        20.0));
    EXPECT_TRUE(sawWaterSpeed);
    EXPECT_EQ(FinishPlace(kit, 0), 1);
    const double playerTime = kit.Elapsed();
    // 10 + 10 + 10 at 7.5, 9 and 7.5 is about 4 s of running plus the blends.
    EXPECT_LT(playerTime, 7.0);

    ASSERT_TRUE(kit.RunUntil([&] { return Finished(kit, 1) && Finished(kit, 2); }, 30.0));
    const double horseOnlyTime = kit.Elapsed();
    EXPECT_GT(horseOnlyTime - playerTime, 5.0) << "a horse swims 10 units at 1 unit/s";
    EXPECT_EQ(FinishPlace(kit, 1), 3) << "the bot that switches beats the one that does not";

    // Each racer is stopped by the finish: nobody moves on.
    kit.Run(1.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(kit.Racer(i).IsFinishedRace()) << i;
        EXPECT_FALSE(kit.Racer(i).IsEnable()) << i;
    }
}

TEST(RaceScenario, LandFormFallsBackAtAWallAndTheMonkeyClimbsAndHopsOverTheTop) {
    // start pad | land 4 | wall up to 2.5 | land 6 on top | finish
    RaceKit kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::MONKEY},
                      {Segment(SPEED_TYPE::LAND, 4), Segment(SPEED_TYPE::CLIMB, 0, 2.5f),
                       Segment(SPEED_TYPE::LAND, 6, 2.5f)}),
                1);
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::MONKEY});
    kit.Start();
    PlayerController& p = kit.Player();
    const float wallZ = kit.level.start + 4;

    // The horse cannot climb: it stays at the foot of the wall.
    kit.Run(3.0);
    EXPECT_TRUE(p.IsClimbing());
    EXPECT_EQ(p.CurrentSpeedModify(), SPEED_TYPE::CLIMB);
    EXPECT_LT(Z(p), wallZ);
    EXPECT_LT(Y(p), 0.3f);

    // Far below the teleport mark the switch does not move it over the top:
    // the monkey climbs the wall itself.
    p.UpdateModelIndex(1, false);
    EXPECT_TRUE(p.Capsule()->enabled());
    EXPECT_LT(Y(p), 0.3f);
    ASSERT_TRUE(kit.RunUntil([&] { return p.IsClimbing() && p.Velocity().y > 5.0f; }, 1.0));

    // It climbs, hops over the edge and runs on along the top.
    bool sawHop = false;
    ASSERT_TRUE(kit.RunUntil(
        [&] {
            sawHop = sawHop || p.IsClimbBoost();
            return p.IsGrounded() && !p.IsClimbing() && Y(p) > 2.4f && Z(p) > wallZ + 0.3f;
        },
        5.0));
    EXPECT_TRUE(sawHop);
    EXPECT_EQ(p.CurrentSpeedModify(), SPEED_TYPE::LAND);
    ASSERT_TRUE(kit.RunUntil([&] { return p.IsFinishedRace(); }, 10.0));
}

TEST(RaceScenario, BotsTakeTheClimberAtAWallAndTheRunnerOnTop) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::MONKEY},
                      {Segment(SPEED_TYPE::LAND, 8), Segment(SPEED_TYPE::CLIMB, 0, 2.5f),
                       Segment(SPEED_TYPE::LAND, 12, 2.5f)}));
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::MONKEY});
    kit.Start();
    ASSERT_TRUE(kit.RunUntil([&] { return Finished(kit, 1) && Finished(kit, 2); }, 30.0));
    for (int bot : {1, 2}) {
        EXPECT_GT(Y(kit.Racer(bot)), 2.4f) << "bot " << bot << " finished on the raised land";
        EXPECT_EQ(kit.Racer(bot).CurrentModelIndex(), 0) << "bot " << bot << " runs the top as the horse";
    }
}

TEST(RaceScenario, SwitchingNearTheTopOfAWallTeleportsOntoIt) {
    RaceKit kit(Track({ANIMAL_TYPE::MONKEY, ANIMAL_TYPE::HORSE},
                      {Segment(SPEED_TYPE::LAND, 4), Segment(SPEED_TYPE::CLIMB, 0, 3.0f),
                       Segment(SPEED_TYPE::LAND, 6, 3.0f)}),
                1);
    kit.SetForms({ANIMAL_TYPE::MONKEY, ANIMAL_TYPE::HORSE});
    kit.Start();
    PlayerController& p = kit.Player();
    ASSERT_TRUE(kit.RunUntil([&] { return p.IsClimbing() && Y(p) > 2.6f; }, 6.0));
    const TerrainInfo* wall = p.Contacts().back();
    const glm::vec3 mark = wall->TeleportPosition();

    p.UpdateModelIndex(1, false);
    EXPECT_FALSE(p.IsClimbing());
    EXPECT_FALSE(p.Capsule()->enabled()) << "the capsule passes the edge during the move";
    kit.Run(0.3);
    EXPECT_TRUE(p.Capsule()->enabled());
    EXPECT_NEAR(p.transform()->position().x, p._startPos.x, 1e-4f) << "the lane is kept";
    EXPECT_GE(Y(p), mark.y - 0.05f);
    EXPECT_GE(Z(p), mark.z - 0.05f);

    // The horse runs on along the top.
    ASSERT_TRUE(
        kit.RunUntil([&] { return p.CurrentSpeedModify() == SPEED_TYPE::LAND && p.Speed() > 5.0f; }, 2.0));
    EXPECT_GT(Y(p), 2.9f);
}

TEST(RaceScenario, ElephantBreaksAWallThatStopsTheOthersUntilTheySwitch) {
    SegmentTemplate blocked = Segment(SPEED_TYPE::LAND, 8);
    ObstacleTemplate wall;
    wall.at = 3.0f;
    wall.height = 1.2f;
    wall.suitable = {ANIMAL_TYPE::ELEPHANT};
    blocked.obstacles.push_back(wall);
    RaceKit kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::ELEPHANT}, {Segment(SPEED_TYPE::LAND, 3), blocked}));
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::ELEPHANT});
    FreezeBot(kit.Racer(1));
    kit.Start();
    const float obstacleZ = kit.level.start + 3 + 3;

    // The horses are held up by their obstacles.
    kit.Run(3.0);
    PlayerController& p = kit.Player();
    EXPECT_LT(Z(p), obstacleZ);
    EXPECT_NE(p.PendingObstacle(), nullptr);
    EXPECT_LT(Z(kit.Racer(1)), obstacleZ);

    // The player switches: the remembered obstacle breaks at once.
    ObstacleDebris* debris = p.PendingObstacle();
    Engine::Ref<Engine::GameObject> obstacle = debris->gameObject();
    p.UpdateModelIndex(1, false);
    EXPECT_TRUE(debris->IsBroken());
    EXPECT_EQ(p.PendingObstacle(), nullptr);
    kit.Run(1.0);
    EXPECT_GT(Z(p), obstacleZ + 0.5f);
    kit.Run(1.5);
    EXPECT_FALSE(obstacle) << "the broken obstacle is removed";

    // The bot that decides by itself switched too; the frozen one is still held.
    EXPECT_GT(Z(kit.Racer(2)), obstacleZ + 0.5f);
    EXPECT_LT(Z(kit.Racer(1)), obstacleZ);
}

TEST(RaceScenario, EagleHoversOverACliffAndClimbsOverAnObstacle) {
    SegmentTemplate landing = Segment(SPEED_TYPE::LAND, 8);
    ObstacleTemplate rock;
    rock.at = 3.0f;
    rock.height = 1.6f;
    rock.suitable = {ANIMAL_TYPE::EAGLE};
    landing.obstacles.push_back(rock);
    RaceKit kit(Track({ANIMAL_TYPE::EAGLE, ANIMAL_TYPE::HORSE},
                      {Segment(SPEED_TYPE::LAND, 3), Segment(SPEED_TYPE::CLIFF, 8), landing}),
                1);
    kit.SetForms({ANIMAL_TYPE::EAGLE, ANIMAL_TYPE::HORSE});
    kit.Start();
    PlayerController& p = kit.Player();
    const float cliffStart = kit.level.start + 3;
    const float rockZ = cliffStart + 8 + 3;

    float lowest = 1e9f, highest = -1e9f, overRock = 0.0f;
    ASSERT_TRUE(kit.RunUntil(
        [&] {
            const float z = Z(p);
            if (z > cliffStart + 3 && z < cliffStart + 7) {
                lowest = std::min(lowest, Y(p));
                highest = std::max(highest, Y(p));
            }
            if (std::abs(z - rockZ) < 0.3f) overRock = std::max(overRock, Y(p));
            return z > rockZ + 1.0f;
        },
        12.0));
    // The sensor (0.25 above the base) stays 1 to 1.75 above the cliff top.
    EXPECT_GT(lowest, 0.6f);
    EXPECT_LT(highest, 1.75f);
    EXPECT_GT(overRock, 1.6f - 0.25f) << "it went over the rock, not through it";
    ASSERT_TRUE(kit.RunUntil([&] { return p.IsFinishedRace(); }, 10.0));
}

TEST(RaceScenario, SquirrelGlidesDownAndBlendsItsShape) {
    // A ramp up to 3, a top, then the ground drops to a long cliff below.
    RaceKit kit(Track({ANIMAL_TYPE::SQUIRREL, ANIMAL_TYPE::HORSE},
                      {Segment(SPEED_TYPE::SLOPE, 6, 3.0f), Segment(SPEED_TYPE::LAND, 6, 3.0f),
                       Segment(SPEED_TYPE::CLIFF, 24, 0.0f), Segment(SPEED_TYPE::LAND, 4, 0.0f)}),
                1);
    kit.SetForms({ANIMAL_TYPE::SQUIRREL, ANIMAL_TYPE::HORSE});
    kit.Start();
    PlayerController& p = kit.Player();
    auto* squirrel = dynamic_cast<ModelSquirrel*>(kit.Form(0, 0));
    ASSERT_NE(squirrel, nullptr);
    const float edgeZ = kit.level.start + 12;

    ASSERT_TRUE(kit.RunUntil([&] { return Z(p) > edgeZ - 0.5f; }, 12.0));
    EXPECT_TRUE(p.IsGrounded());
    EXPECT_FLOAT_EQ(squirrel->CurrentWeight(), ModelSquirrel::WALK_WEIGHT);
    // Off the edge it glides, forward while sinking, in the flying shape.
    ASSERT_TRUE(kit.RunUntil([&] { return !p.IsGrounded(); }, 1.0));
    kit.Run(0.4);
    EXPECT_FLOAT_EQ(squirrel->CurrentWeight(), ModelSquirrel::FLY_WEIGHT);
    EXPECT_GT(p.Body()->velocity().z, 1.0f);
    EXPECT_LT(p.Body()->velocity().y, 0.0f);
    EXPECT_GT(Y(p), 2.0f);
    // It comes down on the cliff, back in the walking shape, and still crosses it.
    ASSERT_TRUE(kit.RunUntil([&] { return p.IsGrounded(); }, 6.0));
    EXPECT_EQ(p.CurrentSpeedModify(), SPEED_TYPE::CLIFF);
    EXPECT_GT(Z(p), edgeZ + 10.0f) << "a long glide";
    kit.Run(0.4);
    EXPECT_FLOAT_EQ(squirrel->CurrentWeight(), ModelSquirrel::WALK_WEIGHT);
    ASSERT_TRUE(kit.RunUntil([&] { return p.IsFinishedRace(); }, 15.0));
}

TEST(RaceScenario, FinishStopsARacerCrossingInTheAir) {
    RaceKit kit(Track({ANIMAL_TYPE::EAGLE}, {Segment(SPEED_TYPE::LAND, 4)}), 1);
    kit.SetForms({ANIMAL_TYPE::EAGLE});
    kit.Start();
    PlayerController& p = kit.Player();
    ASSERT_TRUE(kit.RunUntil([&] { return !kit.race->ListFinished().empty(); }, 6.0));
    EXPECT_FALSE(p.IsGrounded()) << "the eagle crosses the line in the air";
    EXPECT_FALSE(p.IsEnable()) << "it is pushed down and no longer drives itself";
    ASSERT_TRUE(kit.RunUntil([&] { return p.IsFinishedRace(); }, 4.1));
    EXPECT_EQ(UserData::CurrentLevel(), Configs::START_LEVEL + 1) << "the player's finish advances the level";
}
