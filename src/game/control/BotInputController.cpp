/*
 * Turns what the bot's sensor touches into form switches. A contact is judged into a slot number,
 * the slot joins a queue, and a coroutine takes the front entry after a reaction delay and hands
 * it to the player controller. The queue and the coroutine belong together: while entries wait,
 * one routine serves them, so code that clears the queue must stop the routine too.
 */
#include "game/control/BotInputController.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/control/RaceManager.h"
#include "game/race/IAnimal.h"
#include "game/race/Obstacle.h"
#include "game/race/PlayerController.h"
#include "game/race/TerrainInfo.h"

void BotInputController::Awake() {
    _listModelStats.clear();
    _actionQueue.clear();
    if (!_controller) _controller = GetComponent<PlayerController>();
}

// The last action returns to -1, which equals no slot, so even slot 0 is accepted as the first
// decision with the new forms.
void BotInputController::InitBehavior(const std::vector<ModelDataPtr>& listModelStats) {
    _listModelStats.clear();
    _actionQueue.clear();
    StopAllCoroutines();
    _lastAction = -1;
    _listModelStats = listModelStats;
}

// Both steps are needed: entries left behind without a routine would block later decisions,
// because RegisterSlot starts a routine only when the queue was empty.
void BotInputController::ResetBehavior() {
    _actionQueue.clear();
    StopAllCoroutines();
}

void BotInputController::OnTriggerEnter(Engine::Collider* other) {
    if (!other || !other->gameObject()) return;
    Engine::GameObject* go = other->gameObject();
    if (const Obstacle* obstacle = go->GetComponent<Obstacle>()) {
        OnObstacle(*obstacle);
        return;
    }
    if (TerrainInfo* terrain = go->GetComponent<TerrainInfo>()) OnSegment(terrain);
}

void BotInputController::OnSegment(TerrainInfo* terrain) {
    if (!_controller || !_controller->IsEnable()) return;
    // Each segment is judged once per pass.
    if (_currentTerrain == terrain) return;
    _currentTerrain = terrain;
    // A strictly higher speed is needed to replace the choice, so a tie goes to the lower slot:
    // speeds 3, 5, 5 give slot 1. If no speed is above zero, slot 0 stands.
    float bestSpeed = 0.0f;
    int bestSlot = 0;
    for (int i = 0; i < static_cast<int>(_listModelStats.size()); ++i) {
        const float speed = _listModelStats[static_cast<size_t>(i)]->GetGroundSpeed(terrain->SpeedModifyer());
        if (speed > bestSpeed) {
            bestSpeed = speed;
            bestSlot = i;
        }
    }
    RegisterSlot(bestSlot);
}

// The obstacle's list sets the preference, not the slot order: if it names B then A while the
// slots hold A and B, slot 1 is registered. Without a match nothing is queued.
void BotInputController::OnObstacle(const Obstacle& obstacle) {
    for (Configs::ANIMAL_TYPE type : obstacle.ListSuitableAnimal()) {
        for (int i = 0; i < static_cast<int>(_listModelStats.size()); ++i) {
            if (_listModelStats[static_cast<size_t>(i)]->Type() == type) {
                RegisterSlot(i);
                return;
            }
        }
    }
}

// Needs a controller; the waiting condition in DelayedAction tests for one before calling.
bool BotInputController::CanUseGround(const ModelDataSO& stats) const {
    Configs::SPEED_TYPE under = _controller->CurrentSpeedModify();
    // A flier applies no surfaces, so what it passes over is read below it.
    const IAnimal* form = _controller->CurrentModel();
    if (form && form->IsIgnoreCollisionBehavior()) {
        Engine::RaycastHit hit;
        const TerrainInfo* ground = nullptr;
        if (Engine::Physics::Raycast(_controller->transform()->position(), {0.0f, -1.0f, 0.0f}, hit,
                                     std::numeric_limits<float>::infinity()) &&
            hit.transform)
            ground = hit.transform->gameObject()->GetComponent<TerrainInfo>();
        under = ground ? ground->SpeedModifyer() : Configs::SPEED_TYPE::NONE;
    }
    return under == Configs::SPEED_TYPE::NONE || stats.GetGroundSpeed(under) > 0.0f;
}

void BotInputController::RegisterSlot(int slot) {
    if (slot == _lastAction) return;
    const bool wasEmpty = _actionQueue.empty();
    _actionQueue.push_back(slot);
    if (wasEmpty) StartCoroutine(DelayedAction(ReactionTime()));
}

Engine::Routine BotInputController::DelayedAction(float delay) {
    _lastAction = _actionQueue.front();
    // The slot stays at the front during both waits, so decisions made meanwhile line up behind it
    // instead of starting a second routine.
    co_await Engine::WaitForSeconds(delay);
    if (_actionQueue.empty()) co_return;
    // InitBehavior stops this routine before it drops the statistics.
    const size_t next = static_cast<size_t>(_actionQueue.front());
    const ModelDataSO* stats = next < _listModelStats.size() ? _listModelStats[next].get() : nullptr;
    // The sensor judges the next segment before the racer is off the one it
    // stands on: a form that cannot use that ground (a runner on a cliff or on
    // wood) would stop there for good, so the switch waits for ground the new
    // form can use, or the air.
    co_await Engine::WaitUntil([this, stats] { return !_controller || !stats || CanUseGround(*stats); });
    if (_actionQueue.empty()) co_return;
    const int slot = _actionQueue.front();
    _actionQueue.pop_front();
    if (_controller) _controller->UpdateModelIndex(slot, false);
    if (!_actionQueue.empty()) StartCoroutine(DelayedAction(ReactionTime()));
}

// A range of 0.3 to 0.8 with a multiplier of 2 gives 0.6 to 1.6 seconds. Without a race manager
// the multiplier is 1 and the instant reaction is out.
float BotInputController::ReactionTime() const {
    const RaceManager* race = RaceManager::Instance();
    const float r = Engine::Random::value();
    if (race && r < race->GetInstanceReactionRate()) return INSTANT_REACTION_TIME;
    const float m = race ? race->GetMultiplyer() : 1.0f;
    return Engine::Random::Range(m * _reactionTimeRange.x, m * _reactionTimeRange.y);
}
