#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/race/ModelBase.h"

// The flier. Every physics step of a race it keeps its sensor between 1 and
// 1.75 units above the ground and climbs steeply at anything right ahead,
// steering the racer itself; its model must be authored as ignoring
// collisions so that surface contacts leave its course alone.
class ModelEagle : public ModelBase {
public:
    static constexpr float HEIGHT_RANGE = 1.0f;      // hover height above the ground, world units
    static constexpr float FORWARD_RANGE = 0.25f;    // obstacle ray length, world units
    static constexpr float HOOVE_THRESHOLD = 0.75f;  // height error of level flight, world units
    // Height errors beyond which the descent turns steep, and the climb steep.
    static constexpr float STEEP_DROP_ERROR = 1.25f;
    static constexpr float STEEP_CLIMB_ERROR = -0.5f;
    static constexpr glm::vec3 _climbVector{0.0f, 1.0f, 0.35f};
    static constexpr glm::vec3 _dropVector{0.0f, -1.0f, 0.5f};
    static constexpr glm::vec3 _slopeUpVector{0.0f, 0.35f, 0.95f};
    static constexpr glm::vec3 _slopDownVector{0.0f, -0.35f, 0.95f};

    // Authored: the point the rays are cast from (the model's own position when unset).
    Engine::Ref<Engine::Transform> _sensorPos;

    glm::vec3 GetFallVelocityVector() override { return {0.0f, 0.0f, 1.0f}; }
    void ScanEnviroment() override;

    const glm::vec3& CurrentDirection() const { return _direction; }
    float HooverError() const { return _hooverError; }

    void FixedUpdate() override;

private:
    bool CheckForwardFromSensor(const glm::vec3& origin) const;

    Engine::RaycastHit _raycastHit;
    glm::vec3 _direction{0.0f};
    glm::vec3 _nextDirection{0.0f};
    float _hooverError = 0.0f;
};
