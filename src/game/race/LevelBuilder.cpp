#include "game/race/LevelBuilder.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/FinishLine.h"
#include "game/race/LevelData.h"
#include "game/race/Obstacle.h"
#include "game/race/ObstacleDebris.h"
#include "game/race/RaceEffects.h"
#include "game/race/SignSlope.h"
#include "game/race/TerrainInfo.h"

using Configs::SPEED_TYPE;
using Engine::GameObject;
using Engine::PrimitiveType;

namespace {

struct SurfaceLook {
    glm::vec4 color;
    Engine::SurfacePattern pattern;
};

// Each surface differs from the others in pattern as well as colour, so it
// reads at a glance also to a colour-blind player.
SurfaceLook LookOf(SPEED_TYPE surface) {
    using Engine::SurfacePattern;
    switch (surface) {
        case SPEED_TYPE::LAND:
            return {{0.49f, 0.76f, 0.42f, 1.0f}, SurfacePattern::Lawn};
        case SPEED_TYPE::WATER:
            return {{0.23f, 0.6f, 0.85f, 0.9f}, SurfacePattern::None};  // its swell is its pattern
        case SPEED_TYPE::SNOW:
            return {{0.74f, 0.85f, 0.98f, 1.0f}, SurfacePattern::Speckles};
        case SPEED_TYPE::SAND:
            return {{0.93f, 0.8f, 0.5f, 1.0f}, SurfacePattern::Ripples};
        case SPEED_TYPE::WOOD:
            return {{0.66f, 0.45f, 0.24f, 1.0f}, SurfacePattern::Planks};
        case SPEED_TYPE::CLIMB:
            return {{0.45f, 0.5f, 0.62f, 1.0f}, SurfacePattern::Holds};
        case SPEED_TYPE::CLIFF:
            return {{0.52f, 0.46f, 0.42f, 1.0f}, SurfacePattern::Rock};
        case SPEED_TYPE::SLOPE:
            return {{0.8f, 0.6f, 0.36f, 1.0f}, SurfacePattern::Chevrons};
        default:
            return {{0.8f, 0.8f, 0.8f, 1.0f}, SurfacePattern::None};
    }
}

constexpr glm::vec4 START_PAD_COLOR{0.72f, 0.7f, 0.68f, 1.0f};

std::string SegmentName(size_t index, SPEED_TYPE surface) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Segment %02zu %s", index, Configs::ToString(surface).c_str());
    return buf;
}

// A drawn box in `parent`'s space; drawing only, no collision.
Engine::MeshRenderer* Visual(GameObject* parent, const std::string& name, PrimitiveType shape,
                             const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(centre);
    go->transform()->SetLocalScale(size);
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    renderer->Setup(shape, color);
    return renderer;
}

// A solid box on `go` with its drawing, which takes the surface's look.
Engine::MeshRenderer* SolidBox(GameObject* go, const glm::vec3& centre, const glm::vec3& size,
                               SPEED_TYPE surface) {
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    Engine::MeshRenderer* renderer = Visual(go, "Visual", PrimitiveType::Cube, centre, size, glm::vec4(1.0f));
    LevelBuilder::SetSurfaceLook(*renderer, surface);
    return renderer;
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
    // A raised section is a surface slab on a plain support block. Only the
    // slab is the segment: a bot's sensor at the foot of the climbing face in
    // front of it meets the support, which judges nothing, and meets the
    // slab only near the top of the climb.
    const float slab = thickness > 1.0f ? LevelBuilder::SURFACE_SLAB : thickness;
    SolidBox(go, {0.0f, -slab * 0.5f, length * 0.5f}, {width, slab, length}, surface);
    if (slab < thickness) {
        GameObject* support = GameObject::Create("Support", go->transform());
        const float height = thickness - slab;
        SolidBox(support, {0.0f, -slab - height * 0.5f, length * 0.5f}, {width, height, length}, surface);
    }
    return AddTerrain(go, surface, length);
}

void AddObstacle(GameObject& segment, const ObstacleTemplate& o, float laneX, int index) {
    GameObject* go = GameObject::Create("Obstacle " + std::to_string(index), segment.transform());
    // The object sits at the obstacle's centre, where the break's burst starts.
    go->transform()->SetLocalPosition({laneX, o.height * 0.5f, o.at});
    auto* box = go->AddComponent<Engine::BoxCollider>();
    const glm::vec3 size{LevelBuilder::OBSTACLE_WIDTH, o.height, LevelBuilder::OBSTACLE_DEPTH};
    box->SetSize(size);
    auto* obstacle = go->AddComponent<Obstacle>();
    obstacle->_listSuitableAnimal = o.suitable;
    obstacle->_isEnableSFX = o.sfx;
    auto* debris = go->AddComponent<ObstacleDebris>();

    // The pieces fill the obstacle's volume in a grid of two columns; they
    // are what the player sees of it.
    const int columns = o.debris == 1 ? 1 : 2;
    const int rows = (o.debris + columns - 1) / columns;
    const glm::vec3 piece{size.x / columns, size.y / rows, size.z};
    for (int i = 0; i < o.debris; ++i) {
        const int c = i % columns, r = i / columns;
        GameObject* p = GameObject::Create("Debris " + std::to_string(i), go->transform());
        p->transform()->SetLocalPosition(
            {-size.x * 0.5f + piece.x * (c + 0.5f), -size.y * 0.5f + piece.y * (r + 0.5f), 0.0f});
        auto* body = p->AddComponent<Engine::Rigidbody>();
        body->SetKinematic(true);
        body->SetMass(LevelBuilder::DEBRIS_MASS);
        auto* shape = p->AddComponent<Engine::BoxCollider>();
        shape->SetSize(piece * 0.95f);
        shape->SetEnabled(false);
        const float shade = (c + r) % 2 == 0 ? 1.0f : 0.85f;
        Visual(p, "Visual", PrimitiveType::Cube, glm::vec3(0.0f), piece * 0.95f,
               {0.72f * shade, 0.45f * shade, 0.25f * shade, 1.0f});
        debris->_debris.push_back(body);
    }
    GameObject* smoke = GameObject::Create("Smoke", go->transform());
    auto* dust = smoke->AddComponent<Engine::ParticleSystem>();
    RaceEffects::ConfigureDust(*dust);
    debris->_smoke = dust;
}

// The boulders of a cliff, over its cracked rock. Drawing only; nothing
// collides with them.
void AddSurfaceDetail(GameObject& segment, SPEED_TYPE surface, float length, float width) {
    if (surface != SPEED_TYPE::CLIFF) return;
    // A fixed scatter (no randomness: a level looks the same every time).
    const glm::vec4 rock = LookOf(SPEED_TYPE::CLIFF).color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    int i = 0;
    for (float z = 1.0f; z < length - 0.5f; z += 1.7f, ++i) {
        const float x = ((i * 37) % 9 - 4) * (width / 9.0f);
        const float size = 0.25f + 0.1f * static_cast<float>((i * 13) % 4);
        Engine::MeshRenderer* boulder = Visual(&segment, "Rock", PrimitiveType::Sphere, {x, size * 0.3f, z},
                                               {size, size * 0.7f, size}, rock);
        boulder->material()->SetPattern(Engine::SurfacePattern::Rock);
    }
}

// The segment's own quiet loop (running water); TerrainInfo starts it when
// sound is on and follows the sound manager's broadcasts.
void AddAmbient(TerrainInfo& terrain, const std::string& clipName) {
    Engine::AudioClipPtr clip = Engine::AudioClips::Get(clipName);
    if (!clip) return;
    auto* source = terrain.gameObject()->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->SetLoop(true);
    source->SetVolume(LevelBuilder::AMBIENT_VOLUME);
    source->SetClip(std::move(clip));
    terrain._audio = source;
}

// A sign before a slope; its board takes the material of the skin group.
void AddSlopeSign(GameObject& root, float z, float height, float width) {
    GameObject* sign = GameObject::Create("SignSlope", root.transform());
    sign->transform()->SetLocalPosition({width * 0.5f + 0.4f, height + 1.2f, z - 1.0f});
    sign->transform()->SetLocalScale({0.8f, 0.6f, 0.08f});
    auto* board = sign->AddComponent<Engine::MeshRenderer>();
    board->Setup(PrimitiveType::Cube, {1.0f, 0.85f, 0.2f, 1.0f});
    auto* signSlope = sign->AddComponent<SignSlope>();
    const glm::vec4 colors[] = {
        {1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 0.45f, 0.75f, 1.0f}};
    for (const glm::vec4& color : colors) {
        auto material = std::make_shared<Engine::Material>("SignSlope");
        material->SetColor("_Color", color);
        signSlope->_materials.push_back(std::move(material));
    }
    Visual(&root, "SignPost", PrimitiveType::Cylinder, {width * 0.5f + 0.4f, height + 0.45f, z - 1.0f},
           {0.08f, 0.9f, 0.08f}, {0.5f, 0.5f, 0.5f, 1.0f});
}

// The finish line's arch, mascot and confetti on the finish segment.
void AddFinishLine(TerrainInfo& finish, float width) {
    GameObject* line = GameObject::Create("FinishLine", finish.transform());
    auto* trigger = line->AddComponent<Engine::BoxCollider>();
    trigger->SetTrigger(true);
    const float h = LevelTemplate::FINISH_TRIGGER_HEIGHT, d = LevelTemplate::FINISH_TRIGGER_DEPTH;
    trigger->SetSize({width, h, d});
    trigger->SetCenter({0.0f, h * 0.5f, d * 0.5f});
    auto* finishLine = line->AddComponent<FinishLine>();

    const glm::vec4 white{1.0f}, red{0.9f, 0.2f, 0.2f, 1.0f};
    Visual(line, "PostL", PrimitiveType::Cylinder, {-width * 0.5f - 0.2f, 1.5f, 0.0f}, {0.2f, 3.0f, 0.2f},
           white);
    Visual(line, "PostR", PrimitiveType::Cylinder, {width * 0.5f + 0.2f, 1.5f, 0.0f}, {0.2f, 3.0f, 0.2f},
           white);
    Visual(line, "Banner", PrimitiveType::Cube, {0.0f, 3.0f, 0.0f}, {width + 0.6f, 0.5f, 0.1f}, red);
    Visual(line, "Line", PrimitiveType::Cube, {0.0f, 0.01f, 0.15f}, {width, 0.02f, 0.3f}, white);

    GameObject* mascot = GameObject::Create("Mascot", line->transform());
    mascot->transform()->SetLocalPosition({width * 0.5f + 1.0f, 0.0f, 1.0f});
    Visual(mascot, "Body", PrimitiveType::Capsule, {0.0f, 0.5f, 0.0f}, {0.6f, 1.0f, 0.6f},
           {1.0f, 0.6f, 0.2f, 1.0f});
    Visual(mascot, "Head", PrimitiveType::Sphere, {0.0f, 1.2f, 0.0f}, glm::vec3(0.45f),
           {1.0f, 0.75f, 0.4f, 1.0f});
    auto* animator = mascot->AddComponent<Engine::Animator>();
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>("Mascot");
        c->AddState("Idle");
        c->AddTriggerState("Cheer", "Win", 2.0f);
        return c;
    }();
    animator->SetController(controller);
    finishLine->_mascot = animator;

    GameObject* confetti = GameObject::Create("Confetti", line->transform());
    confetti->transform()->SetLocalPosition({0.0f, 3.2f, 0.0f});
    auto* burst = confetti->AddComponent<Engine::ParticleSystem>();
    RaceEffects::ConfigureConfetti(*burst);
    finishLine->_confeti = burst;
}

}  // namespace

GameObject* LevelBuilder::Build(const LevelTemplate& level, Engine::Transform* parent) {
    level.Validate();
    return Engine::Instantiate(MakePrefab(level), parent);
}

Engine::Prefab LevelBuilder::MakePrefab(LevelTemplate level) {
    std::string name = level.name.empty() ? "Level" : level.name;
    return Engine::Prefab{std::move(name),
                          [level = std::move(level)](GameObject& root) { Fill(root, level); }};
}

void LevelBuilder::Fill(GameObject& root, const LevelTemplate& level) {
    auto* data = root.AddComponent<LevelData>();
    data->_listAnimal = level.forms;

    TerrainInfo* pad = FlatSegment(root, "Start", SPEED_TYPE::LAND, LevelTemplate::START_PAD_BACK,
                                   level.start - LevelTemplate::START_PAD_BACK, level.width, 0.0f);
    if (auto* visual = pad->GetComponentInChildren<Engine::MeshRenderer>()) SetStartPadLook(*visual);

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
            SolidBox(go, {0.0f, LevelTemplate::WALL_THICKNESS * 0.5f, rise * 0.5f},
                     {width, LevelTemplate::WALL_THICKNESS, rise}, s.surface);
            auto* terrain = AddTerrain(go, s.surface, s.height - height);
            // Rungs across the face show it can be climbed.
            const glm::vec4 rung = LookOf(s.surface).color * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
            for (float up = 0.75f; up < rise - 0.1f; up += 0.5f)
                Visual(go, "Rung", PrimitiveType::Cube, {0.0f, LevelTemplate::WALL_THICKNESS + 0.03f, up},
                       {width, 0.06f, 0.08f}, rung);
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
            go->transform()->SetLocalRotation(
                glm::angleAxis(-std::atan2(rise, s.length), glm::vec3(1, 0, 0)));
            SolidBox(go, {0.0f, -SLOPE_THICKNESS * 0.5f, run * 0.5f}, {width, SLOPE_THICKNESS, run},
                     s.surface);
            AddTerrain(go, s.surface, s.length);
            AddSlopeSign(root, z, height, width);
        } else {
            TerrainInfo* terrain = FlatSegment(root, name, s.surface, z, s.length, width, s.height);
            if (s.surface == SPEED_TYPE::WATER) AddAmbient(*terrain, "surface_water");
            AddSurfaceDetail(*terrain->gameObject(), s.surface, s.length, width);
            for (const ObstacleTemplate& o : s.obstacles)
                for (float lane : LevelTemplate::LANES)
                    AddObstacle(*terrain->gameObject(), o, lane, obstacleIndex++);
        }
        z += s.length;
        height = s.height;
    }

    TerrainInfo* finish = FlatSegment(root, "Finish", SPEED_TYPE::LAND, z, level.finish, level.width, height);
    data->_finishLine = finish;
    AddFinishLine(*finish, level.width);
}

void LevelBuilder::SetSurfaceLook(Engine::MeshRenderer& renderer, SPEED_TYPE surface) {
    const SurfaceLook look = LookOf(surface);
    Engine::Material* material = renderer.material();
    material->SetColor("_Color", look.color);
    material->SetPattern(look.pattern);
    // Water moves; the shader reads the wave strength.
    if (surface == SPEED_TYPE::WATER) material->SetFloat("_Wave", 1.0f);
}

void LevelBuilder::SetStartPadLook(Engine::MeshRenderer& renderer) {
    Engine::Material* material = renderer.material();
    material->SetColor("_Color", START_PAD_COLOR);
    material->SetPattern(Engine::SurfacePattern::Tiles);
}
