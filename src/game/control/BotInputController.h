#pragma once

#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/race/IRacerControl.h"
#include "game/race/ModelDataSO.h"

class PlayerController;
class TerrainInfo;
class Obstacle;

// Drives a bot's form switches. When the bot's sensor (a trigger ahead of
// it) touches a segment it wants the form fastest there; at an obstacle, the
// first form that gets past it. It switches after a human-like reaction
// delay, one switch per delay, in the order it decided.
class BotInputController : public Engine::Component, public IRacerControl {
public:
    // Chance-free reaction delay, seconds.
    static constexpr float INSTANT_REACTION_TIME = 0.5f;

    // ---- Set in the scene
    Engine::Ref<PlayerController> _controller;
    glm::vec2 _reactionTimeRange{0.3f, 0.8f};  // x minimum, y maximum, seconds

    // Takes the forms' statistics (slot order) and drops every decision.
    void InitBehavior(const std::vector<ModelDataPtr>& listModelStats) override;
    // Drops pending decisions; the last scheduled slot is kept.
    void ResetBehavior() override;

    int LastAction() const { return _lastAction; }
    int QueuedActions() const { return static_cast<int>(_actionQueue.size()); }

    void Awake() override;
    void OnTriggerEnter(Engine::Collider* other) override;

private:
    void OnSegment(TerrainInfo* terrain);
    void OnObstacle(const Obstacle& obstacle);
    void RegisterSlot(int slot);
    float ReactionTime() const;
    // The racer is in the air or on ground this form can move on.
    bool CanUseGround(const ModelDataSO& stats) const;
    Engine::Routine DelayedAction(float delay);

    std::vector<ModelDataPtr> _listModelStats;
    int _lastAction = -1;
    Engine::Ref<TerrainInfo> _currentTerrain;
    std::deque<int> _actionQueue;
};
