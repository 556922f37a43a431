/*
 * Steers the eagle: on each physics step while the form is enabled it casts a ray ahead and, if
 * that is clear, one straight down, and turns the result into one of five fixed directions. The
 * choice is kept in _direction and handed to the controller.
 */
#include "game/race/ModelEagle.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "game/race/PlayerController.h"

namespace {

bool SameDirection(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace

void ModelEagle::FixedUpdate() {
    if (_isEnable) ScanEnviroment();
}

bool ModelEagle::CheckForwardFromSensor(const glm::vec3& origin) const {
    return Engine::Physics::Raycast(origin, glm::vec3(0, 0, 1), FORWARD_RANGE);
}

void ModelEagle::ScanEnviroment() {
    PlayerController* controller = Controller();
    if (!controller) return;
    const glm::vec3 origin = _sensorPos ? _sensorPos->position() : transform()->position();
    if (CheckForwardFromSensor(origin)) {
        // Already climbing at it: keep the blend that is running.
        if (SameDirection(_direction, _climbVector)) return;
        _direction = _climbVector;
    } else {
        if (!Engine::Physics::Raycast(origin, glm::vec3(0, -1, 0), _raycastHit,
                                      std::numeric_limits<float>::infinity())) {
            // With no ground below at all the eagle sinks gently, and _hooverError keeps its last
            // value.
            _nextDirection = _slopDownVector;
        } else {
            // Ground distance minus hover height: 1.5 gives 0.5 and level flight, 2.0 gives 1.0
            // and a gentle descent, 0.7 gives -0.3 and a gentle climb.
            const float e = _raycastHit.distance - HEIGHT_RANGE;
            _hooverError = e;
            if (e >= 0.0f && e <= HOOVE_THRESHOLD)
                _nextDirection = {0.0f, 0.0f, 1.0f};
            else if (e > HOOVE_THRESHOLD && e < STEEP_DROP_ERROR)
                _nextDirection = _slopDownVector;
            else if (e >= STEEP_DROP_ERROR)
                _nextDirection = _dropVector;
            else if (e > STEEP_CLIMB_ERROR)
                _nextDirection = _slopeUpVector;
            else
                _nextDirection = _climbVector;
        }
        _direction = _nextDirection;
    }
    controller->UpdateAirSpeedModifyer(_direction);
}
