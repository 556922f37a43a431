#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/World.h"

class PlayerController;

// Builds a racer as the race scene has it: the body (rigidbody with frozen
// rotation, capsule, looping audio source), the PlayerController with its
// blend curves and start lane, the model container the forms are placed
// under, the blob shadow, the pointer and the name tag above the head, and
// either the player's assistant with the boost wind and trail, or a bot's
// controller with its sensor trigger ahead of it.
class ParticipantTemplate {
public:
    static constexpr int PLAYER_INDEX = 0;
    static constexpr int PARTICIPANT_COUNT = 3;
    // Lane X of racers 0, 1 and 2: the player runs the middle lane.
    static constexpr std::array<float, 3> LANE_X = {0.0f, -1.5f, 1.5f};

    // The bot's sensor: a trigger box ahead of the racer's base, reaching
    // from SENSOR_NEAR to SENSOR_FAR along +Z and dipping into the ground so
    // it overlaps the segment ahead. Overlaps that begin before the race are
    // not judged, so a level's start pad must reach past SENSOR_FAR: the
    // first real segment is then judged as soon as the bot sets off. It
    // reaches down past the eagle's hover (its base up to 1.5 above the
    // ground), so a flying bot still judges the ground it passes over.
    static constexpr float SENSOR_NEAR = 0.6f;
    static constexpr float SENSOR_FAR = 1.2f;
    static constexpr float SENSOR_WIDTH = 0.3f;
    static constexpr float SENSOR_BOTTOM = -1.9f;
    static constexpr float SENSOR_TOP = 0.6f;
    // Height of the name tag above the racer's base, world units.
    static constexpr float NAME_TAG_HEIGHT = 1.15f;
    // The pointer's resting height before a form sets it, world units.
    static constexpr float POINTER_HEIGHT = 0.65f;
    // World units on the ground: a little wider than the widest form.
    static constexpr float SHADOW_RADIUS = 0.45f;
    // Bots' reaction delay range, seconds (scaled by the director's pacing).
    static constexpr glm::vec2 BOT_REACTION_RANGE{0.35f, 0.9f};

    // A template for racer `index` (0 the player, 1 and 2 bots).
    static Engine::Prefab Make(int index);
    // Fills an existing root with racer `index`.
    static void Fill(Engine::GameObject& root, int index);
    // Instantiates racer `index` under `parent` (the scene root when none).
    static PlayerController* Create(int index, Engine::Transform* parent = nullptr);
    // The curves every racer is authored with.
    static Engine::AnimationCurve AccelerationCurve();
    static Engine::AnimationCurve DecelerationCurve();
};
