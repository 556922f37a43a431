#pragma once

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/LevelTemplate.h"

// Turns a level template into scene objects: a root carrying LevelData, one
// box per segment carrying its TerrainInfo (position at the segment's start,
// top at its height), climbing walls with their teleport marks, obstacles with
// their debris, and the finish segment with its trigger. The result is the
// instance the race director creates from "Prefabs/Levels/LevelNN".
class LevelBuilder {
public:
    // Segment boxes reach down to this Y so raised sections are solid blocks.
    static constexpr float GROUND_BOTTOM = -1.0f;
    static constexpr float SLOPE_THICKNESS = 0.5f;
    // Thickness of the surface of a raised section, over its support block.
    static constexpr float SURFACE_SLAB = 0.5f;
    static constexpr float OBSTACLE_WIDTH = 1.2f;  // one per lane, narrower than the 1.5 lane
    static constexpr float OBSTACLE_DEPTH = 0.4f;
    static constexpr float DEBRIS_MASS = 0.2f;
    static constexpr float AMBIENT_VOLUME = 0.3f;  // segment loops sit under the racer's own sounds

    // Validates the template, then builds it under `parent` (the scene root
    // when none) and runs the creation hooks of the new objects.
    static Engine::GameObject* Build(const LevelTemplate& level, Engine::Transform* parent = nullptr);
    // A prefab that builds the level into the root it is given.
    static Engine::Prefab MakePrefab(LevelTemplate level);
    // Fills an existing root (the prefab's build step).
    static void Fill(Engine::GameObject& root, const LevelTemplate& level);

    // The look of a surface: its colour and its pattern (and the swell of
    // water), told apart by texture as well as hue. The start pad has tiles
    // of its own, so no surface is mistaken for it.
    static void SetSurfaceLook(Engine::MeshRenderer& renderer, Configs::SPEED_TYPE surface);
    static void SetStartPadLook(Engine::MeshRenderer& renderer);
};
