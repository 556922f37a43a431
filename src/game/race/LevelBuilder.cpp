#include "game/race/LevelBuilder.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Physics.h"
#include "game/race/FinishLine.h"
#include "game/race/LevelData.h"
#include "game/race/Obstacle.h"
#include "game/race/ObstacleDebris.h"
#include "game/race/TerrainInfo.h"

using Configs::SPEED_TYPE;
using Engine::GameObject;

namespace {

std::string SegmentName(size_t index, SPEED_TYPE surface) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Segment %02zu %s", index, Configs::ToString(surface).c_str());
    return buf;
}

TerrainInfo* AddTerrain(GameObject* go, SPEED_TYPE surface, float length) {
    auto* terrain = go->AddComponent<TerrainInfo>();
    terrain->_speedModifyer = surface;
    terrain->_length = static_cast<int>(std::lround(length));
    return terrain;
}

// A flat block from `z` to `z + length` whose top is at `top`.
TerrainInfo* FlatSegment(GameObject& root, const std::string& name, SPEED_TYPE surface, float z, float length,
                         float width, float top) {
    GameObject* go = GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition({0.0f, top, z});
    const float thickness = std::max(1.0f, top - LevelBuilder::GROUND_BOTTOM);
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize({width, thickness, length});
    box->SetCenter({0.0f, -thickness * 0.5f, length * 0.5f});
    return AddTerrain(go, surface, length);
}

void AddObstacle(GameObject& segment, const ObstacleTemplate& o, float laneX, int index) {
    GameObject* go = GameObject::Create("Obstacle " + std::to_string(index), segment.transform());
    go->transform()->SetLocalPosition({laneX, 0.0f, o.at});
    auto* box = go->AddComponent<Engine::BoxCollider>();
    const glm::vec3 size{LevelBuilder::OBSTACLE_WIDTH, o.height, LevelBuilder::OBSTACLE_DEPTH};
    box->SetSize(size);
    box->SetCenter({0.0f, o.height * 0.5f, 0.0f});
    auto* obstacle = go->AddComponent<Obstacle>();
    obstacle->_listSuitableAnimal = o.suitable;
    obstacle->_isEnableSFX = o.sfx;
    auto* debris = go->AddComponent<ObstacleDebris>();

    // The pieces fill the obstacle's volume in a grid of two columns.
    const int columns = o.debris == 1 ? 1 : 2;
    const int rows = (o.debris + columns - 1) / columns;
    const glm::vec3 piece{size.x / columns, size.y / rows, size.z};
    for (int i = 0; i < o.debris; ++i) {
        const int c = i % columns, r = i / columns;
        GameObject* p = GameObject::Create("Debris " + std::to_string(i), go->transform());
        p->transform()->SetLocalPosition(
            {-size.x * 0.5f + piece.x * (c + 0.5f), piece.y * (r + 0.5f), 0.0f});
        auto* body = p->AddComponent<Engine::Rigidbody>();
        body->SetKinematic(true);
        body->SetMass(LevelBuilder::DEBRIS_MASS);
        auto* shape = p->AddComponent<Engine::BoxCollider>();
        shape->SetSize(piece * 0.95f);
        shape->SetEnabled(false);
        debris->_debris.push_back(body);
    }
}

}  // namespace

GameObject* LevelBuilder::Build(const LevelTemplate& level, Engine::Transform* parent) {
    level.Validate();
    return Engine::Instantiate(MakePrefab(level), parent);
}

Engine::Prefab LevelBuilder::MakePrefab(LevelTemplate level) {
    std::string name = "Level " + level.name;
    return Engine::Prefab{std::move(name), [level = std::move(level)](GameObject& root) { Fill(root, level); }};
}

void LevelBuilder::Fill(GameObject& root, const LevelTemplate& level) {
    auto* data = root.AddComponent<LevelData>();
    data->_listAnimal = level.forms;

    FlatSegment(root, "Start", SPEED_TYPE::LAND, LevelTemplate::START_PAD_BACK,
                level.start - LevelTemplate::START_PAD_BACK, level.width, 0.0f);

    float z = level.start;
    float height = 0.0f;
    int obstacleIndex = 0;
    for (size_t i = 0; i < level.segments.size(); ++i) {
        const SegmentTemplate& s = level.segments[i];
        const float width = s.width > 0.0f ? s.width : level.width;
        const std::string name = SegmentName(i, s.surface);
        if (s.surface == SPEED_TYPE::CLIMB) {
            // A thin face standing flush in front of the raised land that
            // follows, its forward axis pointing up the wall. It reaches a
            // little below the ground before it so a runner meets it fully.
            GameObject* go = GameObject::Create(name, root.transform());
            const float bottom = height - 0.5f;
            const float rise = s.height - bottom;
            go->transform()->SetLocalPosition({0.0f, bottom, z});
            go->transform()->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
            auto* box = go->AddComponent<Engine::BoxCollider>();
            box->SetSize({width, LevelTemplate::WALL_THICKNESS, rise});
            box->SetCenter({0.0f, LevelTemplate::WALL_THICKNESS * 0.5f, rise * 0.5f});
            auto* terrain = AddTerrain(go, s.surface, s.height - height);
            GameObject* mark = GameObject::Create("TeleportMark", go->transform());
            mark->transform()->SetPosition(
                root.transform()->TransformPoint({0.0f, s.height, z + LevelTemplate::TELEPORT_MARK_INSET}));
            terrain->_teleportMark = mark->transform();
        } else if (s.surface == SPEED_TYPE::SLOPE) {
            // A ramp from the height before to this one; its forward axis
            // runs along the ramp so racers climb or descend it.
            GameObject* go = GameObject::Create(name, root.transform());
            const float rise = s.height - height;
            const float run = std::hypot(s.length, rise);
            go->transform()->SetLocalPosition({0.0f, height, z});
            go->transform()->SetLocalRotation(glm::angleAxis(-std::atan2(rise, s.length), glm::vec3(1, 0, 0)));
            auto* box = go->AddComponent<Engine::BoxCollider>();
            box->SetSize({width, SLOPE_THICKNESS, run});
            box->SetCenter({0.0f, -SLOPE_THICKNESS * 0.5f, run * 0.5f});
            AddTerrain(go, s.surface, s.length);
        } else {
            TerrainInfo* terrain = FlatSegment(root, name, s.surface, z, s.length, width, s.height);
            for (const ObstacleTemplate& o : s.obstacles)
                for (float lane : LevelTemplate::LANES) AddObstacle(*terrain->gameObject(), o, lane, obstacleIndex++);
        }
        z += s.length;
        height = s.height;
    }

    TerrainInfo* finish = FlatSegment(root, "Finish", SPEED_TYPE::LAND, z, level.finish, level.width, height);
    data->_finishLine = finish;
    GameObject* line = GameObject::Create("FinishLine", finish->transform());
    auto* trigger = line->AddComponent<Engine::BoxCollider>();
    trigger->SetTrigger(true);
    trigger->SetSize({level.width, LevelTemplate::FINISH_TRIGGER_HEIGHT, LevelTemplate::FINISH_TRIGGER_DEPTH});
    trigger->SetCenter(
        {0.0f, LevelTemplate::FINISH_TRIGGER_HEIGHT * 0.5f, LevelTemplate::FINISH_TRIGGER_DEPTH * 0.5f});
    line->AddComponent<FinishLine>();
}
