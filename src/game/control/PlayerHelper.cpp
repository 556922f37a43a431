/*
 * Turns what the player's racer touches into a recommended form slot, then waits to see whether
 * the racer gets anywhere. Contacts go to Judge, which picks the obstacle rule or the surface
 * rule; both end in Recommend, which restarts a single stuck check. If that check finds too little
 * headway, Hint moves the tutorial hand. The pending obstacle and the last surface are remembered
 * so that CheckEnviroment can judge again without a new contact.
 */
#include "game/control/PlayerHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/control/PlayerInput.h"
#include "game/foundation/UserData.h"
#include "game/race/Obstacle.h"
#include "game/race/PlayerController.h"
#include "game/race/TerrainInfo.h"

void PlayerHelper::Awake() {
    Singleton<PlayerHelper>::Awake();
    // The assistant sits on the player's racer.
    if (!_controller) _controller = GetComponent<PlayerController>();
}

void PlayerHelper::InitBehavior(const std::vector<ModelDataPtr>& listModelStats) {
    _listModelStats = listModelStats;
    _lastObstacle = nullptr;
    _currentSpeedModify = Configs::SPEED_TYPE::LAND;
    _targetIndex = 0;
    ResetBehavior();
}

void PlayerHelper::ResetBehavior() {
    if (_stuckCheck) StopCoroutine(_stuckCheck);
    _stuckCheck = {};
}

void PlayerHelper::OnTeleport() {
    // Cleared first, otherwise CheckEnviroment would judge the obstacle again instead of the
    // surface.
    _lastObstacle = nullptr;
    CheckEnviroment();
}

void PlayerHelper::CheckEnviroment() {
    if (_lastObstacle) {
        Judge(_lastObstacle.Get());
        return;
    }
    SurfaceRule(_currentSpeedModify);
}

void PlayerHelper::OnTriggerEnter(Engine::Collider* other) {
    if (other) Judge(other->gameObject());
}

void PlayerHelper::OnCollisionEnter(const Engine::Collision& collision) { Judge(collision.gameObject); }

void PlayerHelper::OnCollisionExit(const Engine::Collision& collision) {
    // Only leaving the pending obstacle itself clears it; leaving a floor segment in the meantime
    // does not.
    if (_lastObstacle && _lastObstacle == collision.gameObject) _lastObstacle = nullptr;
}

void PlayerHelper::Judge(Engine::GameObject* touched) {
    if (!touched) return;
    Engine::GameObject* obstacleObject = touched;
    const Obstacle* obstacle = touched->GetComponent<Obstacle>();
    // While an obstacle is pending, touching a segment re-judges the obstacle.
    if (!obstacle && _lastObstacle) {
        obstacleObject = _lastObstacle.Get();
        obstacle = obstacleObject->GetComponent<Obstacle>();
    }
    if (obstacle) {
        ObstacleRule(obstacleObject, *obstacle);
        return;
    }
    if (const TerrainInfo* terrain = touched->GetComponent<TerrainInfo>()) {
        _currentSpeedModify = terrain->SpeedModifyer();
        SurfaceRule(_currentSpeedModify);
    }
}

void PlayerHelper::SurfaceRule(Configs::SPEED_TYPE surface) {
    if (!_controller || !_controller->IsEnable()) return;
    float bestSpeed = 0.0f;
    int bestSlot = 0;
    for (int i = 0; i < static_cast<int>(_listModelStats.size()); ++i) {
        const float speed = _listModelStats[static_cast<size_t>(i)]->GetGroundSpeed(surface);
        // Strictly greater, so the lower slot wins a tie: speeds 4, 7, 7 give slot 1.
        if (speed > bestSpeed) {
            bestSpeed = speed;
            bestSlot = i;
        }
    }
    Recommend(bestSlot);
}

void PlayerHelper::ObstacleRule(Engine::GameObject* obstacleObject, const Obstacle& obstacle) {
    _lastObstacle = obstacleObject;
    // The obstacle's own order decides, not the slot order: if it lists the form of slot 2 before
    // that of slot 0, slot 2 is recommended. Without a match the earlier recommendation stands.
    for (Configs::ANIMAL_TYPE type : obstacle.ListSuitableAnimal()) {
        for (int i = 0; i < static_cast<int>(_listModelStats.size()); ++i) {
            if (_listModelStats[static_cast<size_t>(i)]->Type() == type) {
                Recommend(i);
                return;
            }
        }
    }
}

void PlayerHelper::Recommend(int slot) {
    // Each new verdict drops the running check, so the wait counts from the latest one.
    ResetBehavior();
    _targetIndex = slot;
    if (_controller && slot == _controller->CurrentModelIndex()) {
        if (PlayerInput* input = PlayerInput::Instance()) input->HideTutorialHand();
        return;
    }
    // Level 2 waits 0.5 s, level 3 already 4 s.
    const float wait = UserData::CurrentLevel() < EARLY_LEVELS ? EARLY_STUCK_WAIT : STUCK_WAIT;
    _stuckCheck = StartCoroutine(StuckCheck(slot, wait));
}

Engine::Routine PlayerHelper::StuckCheck(int slot, float wait) {
    const float startZ = _controller ? _controller->transform()->position().z : 0.0f;
    co_await Engine::WaitForSeconds(wait);
    if (!_controller) co_return;
    // Movement counts both ways along z: from 10 to 10.6 is stuck, from 10 to 11.5 is not.
    if (std::abs(_controller->transform()->position().z - startZ) < STUCK_DISTANCE) {
        Hint(slot);
        Engine::Log::Dev("player stuck");
    }
}

void PlayerHelper::Hint(int slot) {
    PlayerInput* input = PlayerInput::Instance();
    if (!input) return;
    if (_controller && slot == _controller->CurrentModelIndex())
        input->HideTutorialHand();
    else
        input->ShowTutorialHand(slot);
}
