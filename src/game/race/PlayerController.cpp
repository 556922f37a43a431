// Motion, contacts and the race lifecycle of a racer. The forms, the
// surface loop, the pointer and the name tag are in PlayerControllerForms.cpp.
#include "game/race/PlayerController.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/foundation/SFXManager.h"
#include "game/race/CameraController.h"
#include "game/race/IRaceDirector.h"
#include "game/race/IRacerControl.h"
#include "game/race/ObstacleDebris.h"
#include "game/race/TerrainInfo.h"

using Configs::SPEED_TYPE;

namespace {

constexpr glm::vec3 WORLD_FORWARD{0.0f, 0.0f, 1.0f};

// Compares the squared distance, so vectors less than 0.00001 apart count as equal and rounding
// does not look like a new course.
bool SameVector(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

// Log formats of the development lines: "True"/"False" and "(x.xx, y.yy, z.zz)".
std::string FormatBool(bool value) { return value ? "True" : "False"; }
std::string FormatVector(const glm::vec3& v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

}  // namespace

// ------------------------------------------------------------------ lifecycle

void PlayerController::Awake() {
    _rigidbody = GetComponent<Engine::Rigidbody>();
    _capsule = GetComponent<Engine::CapsuleCollider>();
    _audioSource = GetComponent<Engine::AudioSource>();
    _racerControl = GetComponent<IRacerControl>();
    _listModelObj.clear();
    _listContact.clear();
    _direction = WORLD_FORWARD;
    _velocity = glm::vec3(0.0f);
    _currentCurve = &ACCELERATION_CURVE;
    // Runs last because it uses the components found above: it disables the capsule, stops the
    // body and moves it to the start.
    ResetControl();
}

// Puts the racer back on its start position, disabled and without forms. It stays still there
// until StartRace sets _isEnable again.
void PlayerController::ResetControl() {
    _speed = 0.0f;
    _velocity = glm::vec3(0.0f);
    _direction = glm::vec3(0.0f);

    if (_capsule) _capsule->SetEnabled(false);
    _isEnable = false;
    if (_rigidbody) _rigidbody->SetVelocity(glm::vec3(0.0f));

    _isFinishedRace = false;
    _pendingObstacle = nullptr;
    _isGrounded = true;
    _listContact.clear();
    _isClimbBoost = false;
    _isClimbing = false;
    _isReady = false;

    transform()->SetPosition(_startPos);
    if (_rigidbody) _rigidbody->MovePosition(_startPos);

    StopMotionRoutines();
    // Also ends coroutines that StopMotionRoutines does not know. A finish timeout left from the
    // last race would find _isFinishedRace false and stop the new one.
    StopAllCoroutines();

    SyncAudio();
    ClearModel();
    if (_isPlayer) SetBoost(false);
    if (_windEffect) _windEffect->Stop();
    if (_isPlayer) {
        if (IRaceDirector* race = IRaceDirector::Instance()) race->EnableCamera(true);
    }
}

void PlayerController::StartRace() {
    // Must be set before CheckEnviroment below, which returns at once on a disabled racer. The
    // form is chosen before it too, since without one no speed or direction is set.
    _isEnable = true;
    _isFinishedRace = false;
    if (!CurrentModel()) UpdateModelIndex(0, true);
    if (IAnimal* model = CurrentModel()) model->SetModelState(true);
    CheckEnviroment();
    SyncAudio();
}

void PlayerController::StopRace() {
    _isFinishedRace = true;
    _isReady = false;
    _isEnable = false;
    if (IAnimal* model = CurrentModel()) model->SetModelState(false);
    _speed = 0.0f;
    _velocity = glm::vec3(0.0f);
    // This velocity lasts because _isEnable is already false: FixedUpdate no longer overwrites the
    // body with _velocity.
    if (_rigidbody) _rigidbody->SetVelocity({0.0f, -1.0f, 0.0f});
    // The blends loop forever and would write _speed and _velocity again after they were zeroed
    // above.
    StopAllCoroutines();
    SyncAudio();
    if (_pointer) _pointer->SetActive(false);
    if (!_isPlayer && _racerControl) _racerControl->ResetBehavior();
}

void PlayerController::ForcePlayerLand() {
    // A grounded finisher is stopped as it leaves the finish trigger.
    if (_isGrounded) return;
    // Turned off first so that FixedUpdate leaves the velocity below alone and surface changes no
    // longer steer the racer while it comes down.
    _isEnable = false;
    if (_rigidbody) _rigidbody->SetVelocity({0.0f, -1.0f, 1.0f});
    StartCoroutine(CheckStuckFinish());
}

Engine::Routine PlayerController::CheckStuckFinish() {
    co_await Engine::WaitForSeconds(STUCK_FINISH_TIMEOUT);
    // The racer may have been stopped during the wait; the flag keeps StopRace from running a
    // second time.
    if (!_isFinishedRace) StopRace();
}

// Stops the two blends and the wall-top hop but leaves other coroutines, such as the finish
// timeout, running. The handles are emptied so that later calls do not try to stop a finished
// routine.
void PlayerController::StopMotionRoutines() {
    if (_directionRoutine) StopCoroutine(_directionRoutine);
    if (_speedRoutine) StopCoroutine(_speedRoutine);
    if (_climbRoutine) StopCoroutine(_climbRoutine);
    _directionRoutine = {};
    _speedRoutine = {};
    _climbRoutine = {};
}

// --------------------------------------------------------------- physics step

void PlayerController::FixedUpdate() {
    if (_isEnable) MoveBody();
}

// Overwrites the body's velocity, so the factors apply to each step afresh and never build up in
// _velocity. With a speed of 2 and a pet factor of 1.2 the racer moves at 2.4, or at 3.0 while
// boosted.
void PlayerController::MoveBody() {
    if (!_rigidbody) return;
    if (_isBoost) {
        // The pet factor does not stack on the boost.
        _rigidbody->SetVelocity(_velocity * BOOST_VALUE);
        if (_isPlayer) {
            // The trail ignores sideways motion and never tilts down. A straight fall (0, -1, 0)
            // becomes a zero vector here, which the length test below keeps away from normalize;
            // the trail then keeps its last rotation.
            _targetTrailDirection = {0.0f, std::clamp(_direction.y, 0.0f, 1.0f), _direction.z};
            if (_trailEffect && glm::dot(_targetDirection, _targetDirection) >= 1e-10f &&
                glm::dot(_targetTrailDirection, _targetTrailDirection) > 1e-10f) {
                const glm::vec3 forward = glm::normalize(_targetTrailDirection);
                _trailEffect->transform()->SetRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
            }
        }
        return;
    }
    _rigidbody->SetVelocity(_velocity * _petMultiplier);
}

// ------------------------------------------------------------------- blends

void PlayerController::ChangeSpeed(float duration, bool isSnap) {
    // The running blend never ends by itself, so without this stop two routines would write _speed
    // in the same frame.
    if (_speedRoutine) StopCoroutine(_speedRoutine);
    _speedRoutine = {};
    if (isSnap) {
        // The direction change that always follows brings the velocity up to date.
        _speed = _targetSpeed;
        return;
    }
    // Only a blend on the deceleration curve towards a speed other than zero waits. Accelerating
    // and coming to a stop begin on the next frame.
    const bool immediate = _currentCurve == &ACCELERATION_CURVE || _targetSpeed == 0.0f;
    _speedRoutine = StartCoroutine(ApplyChangeSpeed(duration, immediate ? 0.0f : DECELERATION_DELAY));
}

Engine::Routine PlayerController::ApplyChangeSpeed(float duration, float delay) {
    // The blend starts from this value even if the target is changed later. From 2 towards 4, a
    // curve value of 0.5 gives 3; if the target then becomes 6, the same curve value gives 4.
    const float lastSpeed = _speed;
    float elapsed = 0.0f;
    co_await Engine::WaitForSecondsRealtime(delay);
    co_await Engine::NextFrame();
    // Never ends by itself: it keeps applying the target (and the current
    // curve and direction), so later writes of the target take effect.
    while (true) {
        elapsed += Engine::Time::deltaTime();
        // Elapsed time counts from the end of the delay. A duration of zero goes straight to the
        // end of the curve instead of dividing by zero.
        const float p = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        const float k = std::clamp(_currentCurve ? _currentCurve->Evaluate(p) : p, 0.0f, 1.0f);
        _speed = lastSpeed + (_targetSpeed - lastSpeed) * k;
        _velocity = _direction * _speed;
        co_await Engine::NextFrame();
    }
}

void PlayerController::ChangeDirection(glm::vec3 target, float duration, bool isSnap) {
    if (_directionRoutine) StopCoroutine(_directionRoutine);
    _directionRoutine = {};
    _targetDirection = target;
    if (isSnap) {
        _direction = target;
        // A snap leaves no routine behind to refresh the velocity, so it is computed here from the
        // current _speed.
        _velocity = target * _speed;
        return;
    }
    _directionRoutine = StartCoroutine(ApplyChangeDirection(target, duration));
}

Engine::Routine PlayerController::ApplyChangeDirection(glm::vec3 target, float duration) {
    const glm::vec3 lastDirection = _direction;
    float elapsed = 0.0f;
    // Keeps writing the target after the blend, so a new speed always
    // reaches the velocity.
    while (true) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        const float p = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // The blend is linear and not normalized, so the racer slows in the middle of a turn.
        // Halfway from (0, 0, 1) to (0, -1, 0) the direction is (0, -0.5, 0.5), about 0.71 long,
        // and a speed of 2 moves it at about 1.41.
        _direction = lastDirection + (target - lastDirection) * p;
        _velocity = _direction * _speed;
    }
}

// ---------------------------------------------------------------- surfaces

float PlayerController::FormBoostFactor() const {
    IAnimal* model = CurrentModel();
    // Bots and racers without a form get a neutral factor, so race boosts and upgrades change the
    // player's speed alone. The two multiply: 1.2 and 1.5 give 1.8.
    if (!_isPlayer || !model) return 1.0f;
    float boost = 1.0f;
    if (IRaceDirector* race = IRaceDirector::Instance()) boost = race->FormBoost(_currentModelIndex);
    return boost * model->SpeedUpgraded();
}

// A result of zero has a meaning for UpdateGroundSpeedModifyer: the form cannot use this surface.
float PlayerController::GetTotalGroundSpeed(const TerrainInfo& terrainInfo) const {
    IAnimal* model = CurrentModel();
    if (!model) return 0.0f;
    return model->ModelStats()->GetGroundSpeed(terrainInfo.SpeedModifyer()) * FormBoostFactor();
}

float PlayerController::GetTotalAirSpeed() const {
    IAnimal* model = CurrentModel();
    if (!model) return 0.0f;
    return model->ModelStats()->GetAirSpeed(Configs::AIR_SPEED::FORWARD) * FormBoostFactor();
}

// Picks target speed, direction, curve and snapping for the surface, then starts both blends. A
// null terrain, or a racer not grounded, means air. Nothing changes for a disabled racer, one
// without a form, or a form that ignores collision behavior; during the wall-top wait it also
// returns, so that the hop is not overwritten.
void PlayerController::UpdateGroundSpeedModifyer(TerrainInfo* terrainInfo, bool isFall) {
    IAnimal* model = CurrentModel();
    if (!_isEnable || !model || model->IsIgnoreCollisionBehavior() || _isClimbBoost) return;
    // An earlier short hop may have left the deceleration curve selected.
    _currentCurve = &ACCELERATION_CURVE;

    glm::vec3 targetDirection;
    float duration;
    bool snap;
    if (terrainInfo && _isGrounded) {
        const SPEED_TYPE surface = terrainInfo->SpeedModifyer();
        _targetSpeed = GetTotalGroundSpeed(*terrainInfo);
        _currentSpeedModify = surface;
        if (_targetSpeed > 0.0f) {
            // Speed runs along the segment's own forward axis, so a tilted segment also gives the
            // velocity its vertical part.
            targetDirection = terrainInfo->transform()->forward();
            model->UpdateModelRotation(surface == SPEED_TYPE::CLIMB ? WORLD_FORWARD : targetDirection);
            snap = isFall;
        } else {
            // A surface the form cannot use: it falls (at a wall: stays at its
            // foot), or stands still on wood.
            targetDirection = model->GetFallVelocityVector();
            _targetSpeed = surface == SPEED_TYPE::WOOD ? 0.0f : model->ModelStats()->Mass();
            model->UpdateModelRotation(WORLD_FORWARD);
            snap = true;
        }
        SetAudio(surface, false);
        duration = GROUND_TURN_DURATION;
    } else {
        targetDirection = model->GetFallVelocityVector();
        // Falling is a fixed speed taken from the form's Mass(), approached by the same blend as
        // running rather than by gravity.
        _targetSpeed = model->ModelStats()->Mass();
        _currentSpeedModify = SPEED_TYPE::NONE;
        model->UpdateModelRotation(WORLD_FORWARD);
        SetAudio(SPEED_TYPE::NONE, true);
        // A short hop close to the ground keeps its speed for a moment.
        if (!_isGrounded && CheckHeight() <= LOW_HOP_HEIGHT) _currentCurve = &DECELERATION_CURVE;
        snap = isFall;
        duration = AIR_TURN_DURATION;
    }
    // The speed comes first because a snapped ChangeDirection multiplies the new direction by
    // _speed, which must already hold the new target.
    ChangeSpeed(Configs::ACCELERATION_TIME, snap);
    ChangeDirection(targetDirection, duration, snap);
    model->CheckCustomAnimation();
}

void PlayerController::UpdateAirSpeedModifyer(glm::vec3 direction) {
    _speed = _targetSpeed = GetTotalAirSpeed();
    // Keeps a blend towards the same course running; restarting it on repeated calls would begin
    // its time again and the turn would never finish.
    if (SameVector(direction, _targetDirection)) return;
    ChangeDirection(direction, AIR_COURSE_DURATION, false);
}

float PlayerController::CheckHeight() const {
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(transform()->position(), glm::vec3(0, -1, 0), hit,
                                  std::numeric_limits<float>::infinity()))
        return 0.0f;
    return hit.distance;
}

void PlayerController::CheckEnviroment() {
    if (!_isEnable) return;
    IAnimal* model = CurrentModel();
    // An obstacle hit earlier by a form that could not break it is remembered, so switching to one
    // that can breaks it without a new collision.
    if (ObstacleDebris* pending = _pendingObstacle.Get();
        pending && model && model->ModelStats()->TriggerObstacle()) {
        BreakObstacle(pending);
        _pendingObstacle = nullptr;
    }
    // While the racer climbs or waits for the hop, the wall's speed and direction stay in force.
    if (_isClimbBoost || _isClimbing) return;
    // Right after a reset the flag says grounded before any contact has
    // arrived; with nothing to stand on, the air applies until one does.
    UpdateGroundSpeedModifyer(_isGrounded ? LastContact() : nullptr, false);
}

// Repairs an airborne racer whose target direction is not its form's fall vector by applying the
// air state again. On the ground it only logs.
void PlayerController::CheckFallVector() {
    IAnimal* model = CurrentModel();
    const glm::vec3 fall = model ? model->GetFallVelocityVector() : glm::vec3(0.0f);
    Engine::Log::Dev("Check Fall Vector " + FormatBool(_isGrounded) + " " + FormatVector(_targetDirection) +
                     " " + FormatVector(fall));
    if (_isGrounded) return;
    if (!SameVector(_targetDirection, fall)) {
        Engine::Log::Dev("Success fully stop bug");
        UpdateGroundSpeedModifyer(nullptr, false);
    }
}

// ----------------------------------------------------------------- contacts

void PlayerController::BreakObstacle(ObstacleDebris* debris) {
    if (_isPlayer) {
        if (SFXManager* sfx = SFXManager::Instance())
            sfx->PlaySound(Configs::SOUND_INDEX::OBSTACLE_DESTROY, 1.0f);
        if (CameraController* camera = CameraController::Instance()) camera->ShakeCamera();
    }
    debris->TriggerObstacle();
}

void PlayerController::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (!other) return;
    // Obstacles are handled before terrain and return, so a breakable body is never recorded as
    // ground to stand on.
    if (ObstacleDebris* debris = other->GetComponent<ObstacleDebris>()) {
        if (_isPlayer) Engine::Log::Dev("Hit Log");
        IAnimal* model = CurrentModel();
        if (model && model->ModelStats()->TriggerObstacle())
            BreakObstacle(debris);
        else
            _pendingObstacle = debris;
        return;
    }
    TerrainInfo* terrain = other->GetComponent<TerrainInfo>();
    // While climbing, other segments are not recorded, so touching one cannot replace the wall as
    // the current surface.
    if (!terrain || _isClimbing) return;
    // Water met while the newest contact is a slope is not recorded, so the slope goes on setting
    // speed and direction.
    if (terrain->SpeedModifyer() == SPEED_TYPE::WATER && CheckWaterSlope()) return;
    if (terrain->SpeedModifyer() == SPEED_TYPE::CLIMB) _isClimbing = true;
    // Read before AddContactTerrain, which sets _isGrounded to true. Read afterwards, it would
    // hide the landing and the speed would blend instead of snapping.
    const bool wasGrounded = _isGrounded;
    AddContactTerrain(terrain);
    // Landing from the air snaps speed and direction at once.
    UpdateGroundSpeedModifyer(terrain, !wasGrounded);
}

void PlayerController::OnCollisionExit(const Engine::Collision& collision) {
    if (!collision.gameObject) return;
    if (TerrainInfo* terrain = collision.gameObject->GetComponent<TerrainInfo>())
        RemoveContactTerrain(terrain);
}

bool PlayerController::CheckWaterSlope() const {
    // Goes from newest to oldest and skips references to segments that are gone; the first live
    // one alone decides.
    for (auto it = _listContact.rbegin(); it != _listContact.rend(); ++it)
        if (TerrainInfo* last = it->Get()) return last->SpeedModifyer() == SPEED_TYPE::SLOPE;
    return false;
}

void PlayerController::PruneContacts() {
    // Without this a segment that no longer exists would still count as ground.
    std::erase_if(_listContact, [](const Engine::Ref<TerrainInfo>& t) { return !t; });
}

TerrainInfo* PlayerController::LastContact() {
    PruneContacts();
    return _listContact.empty() ? nullptr : _listContact.back().Get();
}

std::vector<TerrainInfo*> PlayerController::Contacts() const {
    std::vector<TerrainInfo*> out;
    for (const auto& t : _listContact)
        if (TerrainInfo* terrain = t.Get()) out.push_back(terrain);
    return out;
}

ObstacleDebris* PlayerController::PendingObstacle() const { return _pendingObstacle.Get(); }

void PlayerController::AddContactTerrain(TerrainInfo* terrainInfo) {
    // A segment is listed once, at the place of its first contact, so a single exit is enough to
    // remove it.
    for (const auto& t : _listContact)
        if (t == terrainInfo) return;
    _listContact.emplace_back(terrainInfo);
    UpdateGrounded(true);
}

// The newest remaining contact takes over. Having touched A and then B, a racer that leaves B
// returns to A's speed, and one that leaves A stays on B's. When none remain, it falls.
void PlayerController::RemoveContactTerrain(TerrainInfo* terrainInfo) {
    auto it = std::find_if(_listContact.begin(), _listContact.end(),
                           [&](const Engine::Ref<TerrainInfo>& t) { return t == terrainInfo; });
    if (it == _listContact.end()) return;
    _listContact.erase(it);

    IAnimal* model = CurrentModel();
    const bool ignores = model && model->IsIgnoreCollisionBehavior();
    if (terrainInfo->SpeedModifyer() == SPEED_TYPE::CLIMB) {
        if (!ignores && _isClimbing) {
            // Climbed off the top: hop over the edge.
            StopAllCoroutines();
            _directionRoutine = _speedRoutine = _climbRoutine = {};
            // ClimbSupportBoost does nothing while this flag is set, and the routine that would
            // have cleared it has just been stopped.
            _isClimbBoost = false;
            ClimbSupportBoost();
            _isClimbing = false;
            _currentSpeedModify = SPEED_TYPE::NONE;
            // Passes false so that the fall does not start now: the hop sets the speed after its
            // delay. If another contact remains, its update returns early because _isClimbBoost is
            // set.
            UpdateGrounded(false);
            return;
        }
        if (ignores) {
            _isClimbing = false;
            _currentSpeedModify = SPEED_TYPE::NONE;
        }
    }
    UpdateGrounded(true);
}

// Derives _isGrounded from the contact list before updating the speed, because
// UpdateGroundSpeedModifyer reads the flag. The parameter matters only when no contact is left.
void PlayerController::UpdateGrounded(bool isUpdateSpeed) {
    if (TerrainInfo* last = LastContact()) {
        _isGrounded = true;
        UpdateGroundSpeedModifyer(last, false);
        return;
    }
    _isGrounded = false;
    if (isUpdateSpeed) UpdateGroundSpeedModifyer(nullptr, false);
}

// ------------------------------------------------------- wall top and boost

void PlayerController::ClimbSupportBoost() {
    if (_isClimbBoost) return;
    StopMotionRoutines();
    // Holds off surface updates during the delay. With the blends stopped, _velocity keeps its
    // last value, so the racer goes on moving as it did on the wall.
    _isClimbBoost = true;
    _climbRoutine = StartCoroutine(ApplyClimbSupportBoost(CLIMB_HOP_FORCE));
}

Engine::Routine PlayerController::ApplyClimbSupportBoost(float force) {
    if (IAnimal* model = CurrentModel()) model->CheckCustomAnimation();
    co_await Engine::WaitForSeconds(CLIMB_HOP_DELAY);
    _direction = CLIMB_HOP_DIRECTION;
    // Cleared before CheckEnviroment, which would otherwise return and leave the racer flying
    // along the hop direction.
    _isClimbBoost = false;
    _speed = _targetSpeed = force;
    // With the default force this is (0, 1.875, 1.625). CheckEnviroment then blends from it, so
    // the racer curves from the hop into its fall or onto its next surface.
    _velocity = CLIMB_HOP_DIRECTION * force;
    CheckEnviroment();
}

void PlayerController::TeleportPlayer(glm::vec3 target) {
    _isClimbing = false;
    StopMotionRoutines();
    _isClimbBoost = false;
    // Exits reported later for these segments find nothing to remove and change nothing.
    _listContact.clear();
    if (_racerControl) _racerControl->OnTeleport();
    // The tween may outlive the racer, so the callback holds a Ref and tests it instead of using a
    // raw this.
    Engine::Ref<PlayerController> self = this;
    // The lane is kept; the capsule (disabled by the caller) passes the edge.
    Engine::Tween::DOMove(transform(), {_startPos.x, target.y, target.z}, TELEPORT_DURATION)
        .OnComplete([self]() {
            if (self) self->OnTeleportDone();
        });
}

void PlayerController::OnTeleportDone() {
    if (_capsule) _capsule->SetEnabled(true);
    // The list was emptied at the start of the move, so unless a contact has arrived since, the
    // racer counts as airborne and its next landing snaps.
    UpdateGrounded(true);
    CheckEnviroment();
}

void PlayerController::SetBoost(bool isBoost) {
    _isBoost = isBoost;
    if (isBoost) {
        if (_windEffect) _windEffect->Play();
        if (_trailEffect) _trailEffect->SetActive(true);
        return;
    }
    // The camera is shared by the whole race, so switching off a boost ends a shake whatever
    // started it. ResetControl therefore calls this for the player alone.
    if (CameraController* camera = CameraController::Instance()) camera->StopShake();
    if (_windEffect) _windEffect->Stop();
    if (_trailEffect) _trailEffect->SetActive(false);
}

// Replaces the factor rather than multiplying it: setting 1.2 twice still gives 1.2. MoveBody uses
// it from the next step without a boost.
void PlayerController::SetPetMultiplier(float value) { _petMultiplier = value; }
