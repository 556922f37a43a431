/*
 * Shows, hides, turns and animates one form of a racer. InitModel comes first: it stores the
 * controller that the sensing and animation code needs, and the full size that EnableModel later
 * scales up to. SetModelState records whether the form is active, and IsRacingAndUnfinished reads
 * that flag to gate the variants' surface animations. EnableModel scans the ground before the form
 * grows in, so the controller learns of the terrain at once. Turning runs in a coroutine of its
 * own, replaced when a new direction arrives.
 */
#include "game/race/ModelBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Utils.h"
#include "game/race/IRaceDirector.h"
#include "game/race/PlayerController.h"
#include "game/race/SkinDataSO.h"
#include "game/race/SkinGroupSO.h"
#include "game/race/TerrainInfo.h"

using Configs::ANIM_STATE;

namespace {

// What a model without authored statistics reads: the asset defaults.
const ModelDataPtr& DefaultStats() {
    static const ModelDataPtr stats = std::make_shared<const ModelDataSO>();
    return stats;
}

bool SameDirection(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace

Engine::Transform* ModelBase::ObjTransform() const { return transform(); }

ModelDataPtr ModelBase::ModelStats() const { return _modelStats ? _modelStats : DefaultStats(); }

PlayerController* ModelBase::Controller() const { return _controller.Get(); }

void ModelBase::InitModel(PlayerController* controller) {
    // Missing statistics are logged but do not stop the setup, because ModelStats() then supplies
    // the shared defaults.
    if (!_modelStats)
        Engine::Log::Error("Form model '" + name() + "' has no statistics; it uses the asset defaults");
    const ModelDataPtr stats = ModelStats();
    transform()->SetLocalPosition(stats->ModelPosition());
    _targetSize = stats->ModelSize();
    transform()->SetLocalScale(_targetSize);

    _controller = controller;
    _isEnable = false;
    // Must be reset before CheckMaterial, which writes the player's factor; for a bot it stays 0.
    _speedUpgraded = 0.0f;
    _isEnableTransitionSFX = true;
    // A bot's forms keep their authored look and never read the zoo factor.
    if (controller && controller->IsPlayer()) CheckMaterial();
}

// A missing race, skin or material keeps the current look, but the speed factor is still set. An
// upgrade entry of 20 gives 1 + 20 * 0.01 = 1.2.
void ModelBase::CheckMaterial() {
    const Configs::ANIMAL_TYPE type = ModelStats()->Type();
    const int level = Utils::GetAnimalLevel(type);
    IRaceDirector* race = IRaceDirector::Instance();
    if (_mesh && race && race->SkinGroup()) {
        if (auto skin = race->SkinGroup()->GetSkins(type)) {
            if (auto material = skin->GetMaterial()) _mesh->sharedMaterial = material;
        }
    }
    _speedUpgraded = 1.0f + Configs::UPGRADE_STATS[static_cast<size_t>(level)] * 0.01f;
}

// The sign comes from the authored fall speed: -2 with a mass of 1.5 gives y = -3.
glm::vec3 ModelBase::GetFallVelocityVector() {
    const ModelDataPtr stats = ModelStats();
    return {0.0f, stats->_speedAir.z * stats->Mass(), 0.0f};
}

bool ModelBase::CheckForward() const {
    return Engine::Physics::Raycast(transform()->position(), glm::vec3(0, 0, 1), FORWARD_CHECK_RANGE);
}

void ModelBase::ScanEnviroment() {
    PlayerController* controller = _controller.Get();
    if (!controller) return;
    // Something right in front: the contacts will tell what it is.
    if (CheckForward()) return;
    Engine::RaycastHit hit;
    const glm::vec3 origin = transform()->position() + LOOK_AHEAD_OFFSET;
    if (!Engine::Physics::Raycast(origin, glm::vec3(0, -1, 0), hit, std::numeric_limits<float>::infinity()))
        return;
    // The ray starts 0.35 above the model's position, so a limit of 0.45 accepts ground down to
    // just under 0.1 below it. A deeper drop leaves the current surface in force.
    if (hit.distance >= LOOK_AHEAD_RANGE || !hit.transform) return;
    // Water is left to the swimmers' own look-ahead: a runner takes water
    // speed only when it actually touches the water.
    TerrainInfo* terrain = hit.transform->GetComponent<TerrainInfo>();
    if (terrain && terrain->SpeedModifyer() != Configs::SPEED_TYPE::WATER)
        controller->UpdateGroundSpeedModifyer(terrain, false);
}

void ModelBase::SetForward(const glm::vec3& direction) {
    const float length = glm::length(direction);
    // A direction too short to normalise keeps the present rotation.
    if (length <= 1e-5f) return;
    const glm::vec3 forward = direction / length;
    // Looking straight up or down needs another reference than world up.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, -forward.y) : glm::vec3(0, 1, 0);
    transform()->SetRotation(glm::quatLookAtLH(forward, up));
}

void ModelBase::UpdateModelRotation(glm::vec3 target) {
    const float length = glm::length(target);
    // A zero target stays zero here instead of being divided by its length, and so never matches
    // the unit forward vector.
    const glm::vec3 n = length > 1e-5f ? target / length : glm::vec3(0.0f);
    if (SameDirection(n, transform()->forward())) return;
    if (_rotationRoutine) StopCoroutine(_rotationRoutine);
    _rotationRoutine = StartCoroutine(ChangeRotation(target));
}

Engine::Routine ModelBase::ChangeRotation(glm::vec3 target) {
    const glm::vec3 lastDirection = transform()->forward();
    float elapsed = 0.0f;
    // Keeps holding the target after the turn, until replaced or hidden.
    while (true) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        const float p = std::clamp(elapsed / ROTATION_DURATION, 0.0f, 1.0f);
        // The blend need not have unit length, since SetForward normalises it. Turning from
        // (0,0,1) to (0,1,0), 0.15 s gives p = 0.5 and (0,0.5,0.5), which is 45 degrees up.
        SetForward(lastDirection + (target - lastDirection) * p);
    }
}

void ModelBase::SetModelState(bool isEnable) {
    _isEnable = isEnable;
    ANIM_STATE state = isEnable ? ANIM_STATE::RUN : ANIM_STATE::IDLE;
    PlayerController* controller = _controller.Get();
    // Only the player's form celebrates, and only when it is switched off after the finish; a
    // bot's goes idle.
    if (!isEnable && controller && controller->IsPlayer() && controller->IsFinishedRace())
        state = ANIM_STATE::CELEBRATION;
    SetAnimState(state);
}

void ModelBase::SetAnimBool(ANIM_STATE state, bool value) {
    if (_animator) _animator->SetBool(Utils::GetAnimKey(state), value);
}

void ModelBase::SetAnimState(ANIM_STATE state) {
    // Clearing comes before setting, so asking for the current state again still leaves its
    // parameter true.
    SetAnimBool(_currentState, false);
    SetAnimBool(state, true);
    _currentState = state;
}

void ModelBase::SetAnimStateClearing(ANIM_STATE state, std::initializer_list<ANIM_STATE> used) {
    SetAnimBool(_currentState, false);
    for (ANIM_STATE s : used) SetAnimBool(s, false);
    SetAnimBool(state, true);
    _currentState = state;
}

bool ModelBase::IsRacingAndUnfinished() const {
    PlayerController* controller = _controller.Get();
    return _isEnable && controller && !controller->IsFinishedRace();
}

void ModelBase::EnableModel(bool isEnable, std::function<void()> callBack) {
    const glm::vec3 target = isEnable ? _targetSize : glm::vec3(0.0f);
    // Needed for hiding too: the object stays active while it shrinks and is switched off only
    // when the tween completes.
    gameObject()->SetActive(true);
    if (isEnable) {
        if (_transformEffect) _transformEffect->Play();
        // InitModel sets this true, so it reads true only until the form is first shown.
        _isEnableTransitionSFX = false;
    }
    // An earlier grow or shrink must not compete with the new one for the scale, nor switch off a
    // form that is being shown again.
    Engine::Tween::Kill(gameObject(), false);
    if (isEnable && !_isIgnoreCollisionBehavior) ScanEnviroment();
    Engine::Ref<Engine::GameObject> self = gameObject();
    Engine::Tween::DOScale(transform(), target, Configs::TRANSFORM_DURATION)
        .OnComplete([self, isEnable, callBack = std::move(callBack)]() {
            // The callback runs while the object is still active; `self` is tested afterwards
            // because the object may be gone by then.
            if (callBack) callBack();
            if (!isEnable && self) self->SetActive(false);
        });
}
