/*
 * Pins down how a form's statistics turn a surface or an air state into a speed. The shared sample
 * gives every field a different value, so reading the wrong field shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include "game/race/ModelDataSO.h"

using Configs::AIR_SPEED;
using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

ModelDataSO Runner() {
    ModelDataSO stats;
    stats._type = ANIMAL_TYPE::HORSE;
    stats._speedLand = 4.0f;
    stats._speedWater = 1.0f;
    stats._speedSnow = 2.0f;
    stats._speedSand = 3.0f;
    stats._speedWood = 5.0f;
    stats._speedClimb = 6.0f;
    // The three parts are forward, up and fall; falling is negative because it points down.
    stats._speedAir = {7.0f, 8.0f, -9.0f};
    return stats;
}

}  // namespace

TEST(ModelData, GroundSpeedBySurface) {
    const ModelDataSO stats = Runner();
    // The slope reads 1.5 although land is 4, as a cap applies there. CLIFF, NONE and an unknown
    // value such as 42 give 0, so an unexpected surface stops the form.
    const std::pair<SPEED_TYPE, float> cases[] = {
        {SPEED_TYPE::LAND, 4.0f},  {SPEED_TYPE::WATER, 1.0f},
        {SPEED_TYPE::SNOW, 2.0f},  {SPEED_TYPE::SAND, 3.0f},
        {SPEED_TYPE::WOOD, 5.0f},  {SPEED_TYPE::CLIMB, 6.0f},
        {SPEED_TYPE::SLOPE, 1.5f}, {SPEED_TYPE::CLIFF, 0.0f},
        {SPEED_TYPE::NONE, 0.0f},  {static_cast<SPEED_TYPE>(42), 0.0f},
    };
    for (auto [surface, speed] : cases)
        EXPECT_FLOAT_EQ(stats.GetGroundSpeed(surface), speed) << Configs::ToString(surface);
}

TEST(ModelData, SlopeTakesTheLowerOfLandSpeedAndTheCap) {
    ModelDataSO slow = Runner();
    // Below the cap of 1.5, the land speed itself must win.
    slow._speedLand = 1.0f;
    EXPECT_FLOAT_EQ(slow.GetGroundSpeed(SPEED_TYPE::SLOPE), 1.0f);
}

TEST(ModelData, EagleFliesAtItsForwardAirSpeedEverywhere) {
    ModelDataSO eagle = Runner();
    eagle._type = ANIMAL_TYPE::EAGLE;
    for (SPEED_TYPE s :
         {SPEED_TYPE::LAND, SPEED_TYPE::WATER, SPEED_TYPE::CLIFF, SPEED_TYPE::SLOPE, SPEED_TYPE::NONE})
        EXPECT_FLOAT_EQ(eagle.GetGroundSpeed(s), 7.0f) << Configs::ToString(s);
}

TEST(ModelData, AirSpeedByKind) {
    const ModelDataSO stats = Runner();
    EXPECT_FLOAT_EQ(stats.GetAirSpeed(AIR_SPEED::FORWARD), 7.0f);
    EXPECT_FLOAT_EQ(stats.GetAirSpeed(AIR_SPEED::UP), 8.0f);
    EXPECT_FLOAT_EQ(stats.GetAirSpeed(AIR_SPEED::FALL), -9.0f);
    // An unknown kind falls back to the forward speed.
    EXPECT_FLOAT_EQ(stats.GetAirSpeed(static_cast<AIR_SPEED>(7)), 7.0f);
}
