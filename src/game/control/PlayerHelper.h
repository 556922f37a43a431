#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Singleton.h"
#include "game/race/IRacerControl.h"
#include "game/race/ModelDataSO.h"

namespace Engine {
class GameObject;
struct Collision;
}  // namespace Engine
class PlayerController;
class Obstacle;

// Watches the player's racer and works out, like a bot, which form the
// current surface or obstacle calls for. It never switches: when the player
// stays in a worse form and makes no headway, it points the tutorial hand at
// the recommended form's button.
class PlayerHelper : public Singleton<PlayerHelper>, public IRacerControl {
public:
    // Game seconds without headway before the hint, early levels and later.
    static constexpr float EARLY_STUCK_WAIT = 0.5f;
    static constexpr float STUCK_WAIT = 4.0f;
    static constexpr int EARLY_LEVELS = 3;         // levels below this get the short wait
    static constexpr float STUCK_DISTANCE = 1.0f;  // world units of headway that count

    // ---- Set in the scene
    Engine::Ref<PlayerController> _controller;

    void InitBehavior(const std::vector<ModelDataPtr>& listModelStats) override;
    void ResetBehavior() override;
    // Re-judges the pending obstacle or the current surface.
    void CheckEnviroment();
    // The racer was moved over a wall top: the obstacle is behind it.
    void OnTeleport() override;

    int TargetIndex() const { return _targetIndex; }
    Configs::SPEED_TYPE CurrentSpeedModify() const { return _currentSpeedModify; }
    Engine::GameObject* LastObstacle() const { return _lastObstacle.Get(); }

    void Awake() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

private:
    void Judge(Engine::GameObject* touched);
    void SurfaceRule(Configs::SPEED_TYPE surface);
    void ObstacleRule(Engine::GameObject* obstacleObject, const Obstacle& obstacle);
    void Recommend(int slot);
    void Hint(int slot);
    Engine::Routine StuckCheck(int slot, float wait);

    std::vector<ModelDataPtr> _listModelStats;
    Configs::SPEED_TYPE _currentSpeedModify = Configs::SPEED_TYPE::LAND;
    Engine::Ref<Engine::GameObject> _lastObstacle;
    int _targetIndex = 0;
    Engine::Coroutine _stuckCheck;
};
