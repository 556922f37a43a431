#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "game/foundation/Configs.h"
#include "game/race/AudioData.h"

// The statistics of one animal form: size and mass of the racer's body while
// the form is active, its speed on every surface, its air speeds, whether it
// breaks obstacles, and its sound table. Loaded from content and shared,
// read-only, by every model of that animal (hence the const pointer below).
// The fields carry the authored values; the game reads them through the
// properties.
class ModelDataSO {
public:
    // What a race can play: the shipped forms sit well inside these.
    static constexpr float MAX_MASS = 20.0f;
    static constexpr float MAX_RADIUS = 1.0f;  // a lane is 1.5 wide
    static constexpr float MAX_HEIGHT = 4.0f;
    static constexpr float MAX_SPEED = 30.0f;  // any axis, ground or air; the fastest form runs 9
    static constexpr float MAX_OFFSET = 5.0f;  // of the model under the racer
    static constexpr float MAX_SCALE = 5.0f;

    Configs::ANIMAL_TYPE _type = Configs::ANIMAL_TYPE::MONKEY;
    float _mass = 1.0f;              // body mass; also the speed in the air and on unusable ground
    float _colliderRadius = 0.2f;    // capsule radius, world units
    float _colliderHeight = 0.5f;    // capsule total height, world units
    glm::vec3 _modelPosition{0.0f};  // local position of the model under the racer
    glm::vec3 _modelSize{1.0f};      // full-size local scale of the model
    bool _triggerObstacle = false;
    ::AudioData _audioData;
    // Ground speeds in world units per second; 0 or less means the form
    // cannot use the surface.
    float _speedLand = 0.0f;
    float _speedWater = 0.0f;
    float _speedSnow = 0.0f;
    float _speedSand = 0.0f;
    float _speedWood = 0.0f;
    float _speedClimb = 0.0f;
    // Air speeds in world units per second: x forward, y up, z fall.
    glm::vec3 _speedAir{0.0f};

    Configs::ANIMAL_TYPE Type() const { return _type; }
    float Mass() const { return _mass; }
    float ColliderRadius() const { return _colliderRadius; }
    float ColliderHeight() const { return _colliderHeight; }
    const glm::vec3& ModelPosition() const { return _modelPosition; }
    const glm::vec3& ModelSize() const { return _modelSize; }
    bool TriggerObstacle() const { return _triggerObstacle; }
    const ::AudioData& AudioData() const { return _audioData; }

    // Speed on a surface. The eagle flies over everything at its forward air
    // speed; a slope caps every runner at 1.5 (or its land speed if lower);
    // cliffs and the air give 0.
    float GetGroundSpeed(Configs::SPEED_TYPE type) const;
    float GetAirSpeed(Configs::AIR_SPEED type) const;

    // The speed on a slope, for every form that is not the eagle.
    static constexpr float SLOPE_SPEED_CAP = 1.5f;
};

using ModelDataPtr = std::shared_ptr<const ModelDataSO>;
