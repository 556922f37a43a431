#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"

namespace Engine {
class Animator;
class Collider;
class GameObject;
class MeshRenderer;
}  // namespace Engine

// One enclosure of the zoo. Open from a race level on; walking into its
// volume opens its panel. Coins fed to it add up towards the threshold of
// its current level; reaching it levels the animal up (what is fed above the
// threshold is not carried over). The level is what the race reads.
class ZooItemInfo : public Engine::Component {
public:
    // Authored values.
    Configs::ANIMAL_TYPE AnimalType = Configs::ANIMAL_TYPE::MONKEY;
    std::string Name;
    std::vector<int> _investedThreshold;          // entry k: coins from level k to k + 1
    Engine::Ref<Engine::MeshRenderer> _mesh;      // the animal's body
    Engine::Ref<Engine::GameObject> _model;       // the animal, hidden while the enclosure is closed
    Engine::Ref<Engine::Animator> _animator;      // trigger "Upgraded"
    Engine::Ref<Engine::GameObject> _iconNotify;  // marker of an enclosure not yet visited
    Engine::Ref<Engine::GameObject> _lockSign;    // shown while closed
    int _unlockedLevel = 1;

    // "Level_{0}": the stored level, 0 up to the maximum; a damaged value
    // heals to the nearest sound one with one warning (UserData::ReadStoredInt).
    int CurrentLevel() const;
    void SetCurrentLevel(int value);
    // "Invested_{0}", 0 up to the current level's threshold - 1, healed alike.
    int CoinInvested() const;
    void SetCoinInvested(int value);
    glm::vec3 MeshPos() const;

    void UpdateInvestment(int value);
    bool IsMax() const;
    std::string GetLevel() const;  // "Max" or "Level {n}", n = stored level + 1
    float GetProgress() const;     // 0..1
    bool IsEnable() const { return _isEnable; }
    bool IsVisited() const { return _isVisted; }
    // The coins still needed for the next level; 0 at the maximum.
    int CoinsToNextLevel() const;

    void Awake() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

private:
    int MaxLevel() const { return static_cast<int>(_investedThreshold.size()); }
    void RefreshMaterial();

    std::string _keyLevel;
    std::string _keyInvested;
    std::string _keyVisited;
    bool _isEnable = false;
    bool _isVisted = false;
};
