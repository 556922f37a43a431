/*
 * Builds one track from JSON and probes the resulting geometry with rays, then breaks an obstacle
 * and follows it until it is gone. The fixture builds the level and runs one frame before each
 * test, so the rays meet finished colliders. Expected positions are derived from the template's
 * own lengths and start offset, which keeps the checks valid if the start pad's default changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelData.h"
#include "game/race/Obstacle.h"
#include "game/race/ObstacleDebris.h"
#include "game/race/TerrainInfo.h"
#include "support/TestWorld.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// land 10 | wall to 2.5 | land 6 (with obstacles) | slope down 5 | land 4 | water 10 | finish
LevelTemplate Track() {
    // With s as the start offset the pieces are land s to s+10, raised land to s+16, slope to
    // s+21, land to s+25 and water to s+35, where the finish begins. The wall takes no length.
    // Heights are absolute: the land after the wall gives none and stays at 2.5, and the slope's 0
    // is the height it ends at.
    return LevelTemplate::Parse(R"({
        "forms": ["HORSE", "MONKEY", "ELEPHANT"],
        "track": [
            {"surface": "LAND", "length": 10},
            {"surface": "CLIMB", "height": 2.5},
            {"surface": "LAND", "length": 6, "obstacles": [{"at": 3, "pass": ["ELEPHANT", "EAGLE"], "height": 1}]},
            {"surface": "SLOPE", "length": 5, "height": 0},
            {"surface": "LAND", "length": 4},
            {"surface": "WATER", "length": 10}
        ]})",
                                "track.json", "T");
}

// Returns null both when nothing is hit within 100 units and when the object hit has no terrain
// component. On a miss the distance is left as the caller set it.
TerrainInfo* TerrainHit(const glm::vec3& origin, const glm::vec3& direction, float* distance = nullptr) {
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(origin, direction, hit, 100.0f) || !hit.transform) return nullptr;
    if (distance) *distance = hit.distance;
    return hit.transform->GetComponent<TerrainInfo>();
}

struct BuiltLevel : ::testing::Test {
    TestWorld tw;
    LevelTemplate level = Track();
    Engine::GameObject* root = nullptr;
    float wallZ = 0.0f;
    void SetUp() override {
        root = LevelBuilder::Build(level);
        // The wall follows the first 10 units of land, so its edge lies there.
        wallZ = level.start + 10.0f;
        tw.Frame();
    }
};

}  // namespace

TEST_F(BuiltLevel, SegmentsLieWhereTheTemplateSays) {
    auto* data = root->GetComponent<LevelData>();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ListAnimal(), level.forms);
    EXPECT_FLOAT_EQ(data->MapLength(), level.FinishZ());

    struct Probe {
        float z;
        SPEED_TYPE surface;
        float top;
    };
    const float s = level.start;
    const Probe probes[] = {
        {0.0f, SPEED_TYPE::LAND, 0.0f},
        {s + 5, SPEED_TYPE::LAND, 0.0f},
        {s + 11, SPEED_TYPE::LAND, 2.5f},
        {s + 18.5f, SPEED_TYPE::SLOPE, 1.25f},
        {s + 23, SPEED_TYPE::LAND, 0.0f},
        {s + 30, SPEED_TYPE::WATER, 0.0f},
        {level.FinishZ() + 2, SPEED_TYPE::LAND, 0.0f},
    };
    for (const Probe& p : probes) {
        float distance = 0.0f;
        // Each ray starts at height 10 and points down, so the surface height is 10 minus the
        // distance. In the middle of the slope, at s+18.5, the distance is 8.75 and the top 1.25,
        // half of the 2.5 drop.
        TerrainInfo* t = TerrainHit({0.0f, 10.0f, p.z}, {0, -1, 0}, &distance);
        ASSERT_TRUE(t) << p.z;
        EXPECT_EQ(t->SpeedModifyer(), p.surface) << p.z;
        EXPECT_NEAR(10.0f - distance, p.top, 0.02f) << p.z;
    }
    // Nothing behind the start pad, nothing past the finish segment.
    EXPECT_FALSE(TerrainHit({0.0f, 10.0f, -3.0f}, {0, -1, 0}));
    EXPECT_FALSE(TerrainHit({0.0f, 10.0f, level.FinishZ() + level.finish + 1}, {0, -1, 0}));
}

TEST_F(BuiltLevel, AWallIsAFaceRacersClimbUpWithItsMarkPastTheEdge) {
    float distance = 0.0f;
    TerrainInfo* wall = TerrainHit({1.5f, 0.3f, wallZ - 2.0f}, {0, 0, 1}, &distance);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->SpeedModifyer(), SPEED_TYPE::CLIMB);
    // The ray starts 2 before the wall's edge and meets the face earlier by the wall thickness, so
    // the wall's body stands in front of the edge and not under the raised land.
    EXPECT_NEAR(distance, 2.0f - LevelTemplate::WALL_THICKNESS, 0.01f);
    // A segment's forward is the way racers are led along it, so on a wall it has to point
    // straight up.
    EXPECT_NEAR(glm::length(wall->transform()->forward() - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    const glm::vec3 mark = wall->TeleportPosition();
    EXPECT_NEAR(mark.y, 2.5f, 1e-4f);
    EXPECT_NEAR(mark.z, wallZ + LevelTemplate::TELEPORT_MARK_INSET, 1e-4f);
    // The mark stands on the raised land, not on the wall.
    TerrainInfo* below = TerrainHit(mark + glm::vec3(0, 1, 0), {0, -1, 0});
    ASSERT_TRUE(below);
    EXPECT_EQ(below->SpeedModifyer(), SPEED_TYPE::LAND);
    // The wall top is flush with the land behind it: a ray over the top passes.
    EXPECT_FALSE(TerrainHit({0.0f, 2.6f, wallZ - 1.0f}, {0, 0, 1}) &&
                 TerrainHit({0.0f, 2.6f, wallZ - 1.0f}, {0, 0, 1})->SpeedModifyer() == SPEED_TYPE::CLIMB);
}

TEST_F(BuiltLevel, ASlopeLeadsAlongItsRamp) {
    TerrainInfo* slope = TerrainHit({0.0f, 10.0f, level.start + 18.5f}, {0, -1, 0});
    ASSERT_TRUE(slope);
    // The ramp drops 2.5 over a length of 5, which normalises to about (0, -0.447, 0.894).
    const glm::vec3 along = glm::normalize(glm::vec3(0.0f, -2.5f, 5.0f));
    EXPECT_NEAR(glm::length(slope->transform()->forward() - along), 0.0f, 1e-4f);
}

TEST_F(BuiltLevel, ObstaclesBlockEachLaneUntilBrokenThenGo) {
    std::vector<ObstacleDebris*> obstacles = root->GetComponentsInChildren<ObstacleDebris>();
    // The template lists one obstacle, and the builder places a copy of it in each of the three
    // lanes.
    ASSERT_EQ(obstacles.size(), 3u);
    const float z = wallZ + 3.0f;
    for (float lane : LevelTemplate::LANES) {
        Engine::RaycastHit hit;
        // The raised land is at 2.5 and the obstacle is 1 high, so a ray at height 3 meets it half
        // way up.
        ASSERT_TRUE(Engine::Physics::Raycast({lane, 3.0f, z - 2.0f}, {0, 0, 1}, hit, 5.0f));
        ASSERT_TRUE(hit.transform->GetComponent<Obstacle>());
        EXPECT_EQ(hit.transform->GetComponent<Obstacle>()->ListSuitableAnimal(),
                  (std::vector<ANIMAL_TYPE>{ANIMAL_TYPE::ELEPHANT, ANIMAL_TYPE::EAGLE}));
    }
    ObstacleDebris* middle = nullptr;
    for (ObstacleDebris* d : obstacles)
        if (std::abs(d->transform()->position().x) < 0.1f) middle = d;
    ASSERT_TRUE(middle);
    // Kept because the obstacle destroys itself; middle may only be used while this still holds.
    Engine::Ref<Engine::GameObject> handle = middle->gameObject();
    ASSERT_EQ(middle->_debris.size(), 6u);
    middle->TriggerObstacle();
    tw.Frame();
    // The lane is open from the next step on; the neighbours still block.
    Engine::RaycastHit hit;
    const bool blocked = Engine::Physics::Raycast({0.0f, 3.0f, z - 2.0f}, {0, 0, 1}, hit, 5.0f) &&
                         hit.transform->GetComponent<Obstacle>();
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(Engine::Physics::Raycast({1.5f, 3.0f, z - 2.0f}, {0, 0, 1}, 5.0f));
    for (auto& piece : middle->_debris) EXPECT_FALSE(piece->isKinematic());

    // With the frame above, about 1.92 s have passed since the break, so the obstacle must still
    // exist.
    tw.Run(1.9);
    ASSERT_TRUE(handle);
    EXPECT_LT(middle->_debris[0]->transform()->localScale().x, 0.6f);  // shrinking after its delay
    middle->TriggerObstacle();  // a second break during the wait: the first removal still ends it
    // The total is now about 2.07 s since the first break. Had the second call restarted the wait,
    // the obstacle would still be here.
    tw.Run(0.15);
    EXPECT_FALSE(handle);
    // Runs on past the point where a removal started by the second call would fall due, to show
    // that it does no harm after the object is gone.
    tw.Run(2.5);
}
