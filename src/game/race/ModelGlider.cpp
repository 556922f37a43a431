/*
 * Turns a blocked glide into a downward slide: while the form is enabled a short ray ahead runs on
 * physics steps, and the count of blocked checks in a row decides when the controller gets
 * DROP_VECTOR.
 */
#include "game/race/ModelGlider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/race/PlayerController.h"

glm::vec3 ModelGlider::GetFallVelocityVector() {
    const ModelDataPtr stats = ModelStats();
    // Mass scales the fall part only: a fall speed of 2 and a mass of 1.5 give 3.
    return {0.0f, stats->_speedAir.z * stats->Mass(), stats->_speedAir.x};
}

void ModelGlider::OnEnable() {
    _isBlock = false;
    _blockFrameCount = 0;
    if (_controller) ScanEnviroment();
}

void ModelGlider::FixedUpdate() {
    if (_isEnable) ScanEnviroment();
}

void ModelGlider::ScanEnviroment() {
    PlayerController* controller = Controller();
    if (!controller) return;
    if (controller->IsGrounded() && !controller->IsClimbing()) return;
    const glm::vec3 origin = _sensorPos ? _sensorPos->position() : transform()->position();
    _isBlock = Engine::Physics::Raycast(origin, glm::vec3(0, 0, 1), FORWARD_RANGE);
    if (!_isBlock) {
        _blockFrameCount = 0;
        return;
    }
    ++_blockFrameCount;
    // Counts one to four change nothing; from the fifth on, each blocked check sends the vector
    // again.
    if (_blockFrameCount >= BLOCK_THRESHOLD) controller->UpdateAirSpeedModifyer(DROP_VECTOR);
}
