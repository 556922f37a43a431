/*
 * Blends the body between its walking and flying shapes. Each animation check picks a target
 * weight, AdjustBlendShape decides whether a new blend is needed, and a coroutine moves the mesh
 * there over DURATION.
 */
#include "game/race/ModelSquirrel.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/PlayerController.h"

namespace {

// Weights as the log shows them: "100", "37.5".
std::string FormatWeight(float weight) {
    std::ostringstream out;
    out << weight;
    return out.str();
}

}  // namespace

void ModelSquirrel::CheckCustomAnimation() {
    PlayerController* controller = Controller();
    float target = WALK_WEIGHT;
    // A finished racer returns to the walking shape even when this form is inactive; before the
    // finish, an inactive form keeps its weight.
    if (!(controller && controller->IsFinishedRace())) {
        if (!_isEnable) return;
        const bool onGround = controller && controller->CurrentSpeedModify() != Configs::SPEED_TYPE::NONE &&
                              controller->IsGrounded();
        target = onGround ? WALK_WEIGHT : FLY_WEIGHT;
    }
    AdjustBlendShape(target);
}

void ModelSquirrel::SetAnimState(Configs::ANIM_STATE state) {
    // SetModelState updates _isEnable before calling this, so the check below already sees the new
    // value.
    ModelBase::SetAnimState(state);
    CheckCustomAnimation();
}

void ModelSquirrel::AdjustBlendShape(float targetWeight) {
    // A blend cut short (the model was hidden half-way) is resumed by asking
    // for its target again; a blend still running or done is left alone.
    const bool isBlending = _blendRoutine && Engine::World::Current().IsRoutineRunning(_blendRoutine);
    if (_currentWeight == targetWeight) return;
    if (_targetWeight == targetWeight && isBlending) return;
    _targetWeight = targetWeight;
    PlayerController* controller = Controller();
    if (controller && controller->IsPlayer())
        Engine::Log::Dev("Blending " + FormatWeight(targetWeight) + " " + FormatWeight(_currentWeight));
    if (_blendRoutine) StopCoroutine(_blendRoutine);
    _blendRoutine = StartCoroutine(ChangeBlendShape());
}

Engine::Routine ModelSquirrel::ChangeBlendShape() {
    // Starting from the present weight avoids a jump when a blend is reversed: from 50 towards 0,
    // the weight is 25 after 0.15 s.
    const float start = _currentWeight;
    float elapsed = 0.0f;
    while (true) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        const float p = std::clamp(elapsed / DURATION, 0.0f, 1.0f);
        _currentWeight = start + (_targetWeight - start) * p;
        if (_skinMesh) _skinMesh->SetBlendShapeWeight(0, _currentWeight);
        if (p >= 1.0f) break;
    }
    if (_skinMesh) _skinMesh->SetBlendShapeWeight(0, _targetWeight);
}
