#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Singleton.h"
#include "game/race/AudioData.h"

namespace Engine {
class CinemachineVirtualCamera;
class Text;
}  // namespace Engine
class PlayerController;
class SkinGroupSO;
class SkinDataSO;
class LevelData;
class PetDataSO;

// The race director of the race scene: it owns the three racers (index 0 is
// the player), keeps the race clock, records the finishing order and gives
// the racers the race-wide values they read (pre-race form boosts, the skin
// group, the default surface sounds, the bots' pacing).
class RaceManager : public Singleton<RaceManager> {
public:
    // ---- Set in the scene
    std::vector<Engine::Ref<PlayerController>> _playerController;
    Engine::Ref<Engine::Text> _textLevel;
    AudioData _terrainAudioData;  // default surface sounds
    AudioClipPtr _bgMusic;
    Engine::Ref<Engine::CinemachineVirtualCamera> _followCam;
    Engine::Ref<Engine::CinemachineVirtualCamera> _startCam;

    // ---- Read by the racers and the controls
    // Per form slot, the speed factor bought before the race (1 or 1.1).
    std::array<float, 3> BoostValue{1.0f, 1.0f, 1.0f};
    bool IsRacing() const { return _isRacing; }
    const std::shared_ptr<const SkinGroupSO>& SkinGroup() const { return _skinGroup; }
    void SetSkinGroup(std::shared_ptr<const SkinGroupSO> group) { _skinGroup = std::move(group); }
    const std::vector<std::shared_ptr<SkinDataSO>>& SkinData() const { return _skinData; }
    const std::vector<Engine::Ref<PlayerController>>& ListFinished() const { return _listFinished; }
    float RaceTime() const { return _raceTime; }
    int LoadedLevel() const { return _level; }
    void SetLoadedLevel(int level) { _level = level; }

    // ---- Operations
    // Enables or disables both the follow camera and the start camera.
    void EnableCamera(bool isEnable);
    // True when every racer has its forms set up (true with no racers).
    bool CheckIsReady() const;
    AudioClipPtr GetDefaultAudio(Configs::SPEED_TYPE speed) const { return _terrainAudioData.GetAudio(speed); }
    // Records a racer crossing the finish (once per racer); for the player it
    // ends the race: boost off, win sounds, level advanced, win camera.
    void OnPlayerFinish(PlayerController* player);
    // The bots' pacing: the chance of an instant reaction, and the factor on
    // their reaction delay by the race clock.
    float GetInstanceReactionRate() const;
    float GetMultiplyer() const;
    // Marks the race as running and restarts the race clock.
    void BeginRaceClock();
    // Forgets the finishers and stops the race clock, as a level load does.
    void ResetRace();
    // Announces, once, the pet whose required level is the current level, when
    // `position` (1 before the race, 2 after the results) is the configured
    // moment. True when the new-pet popup opened.
    bool CheckNewPet(int position);

    void Awake() override;
    void Update() override;

private:
    bool _isRacing = false;
    std::vector<Engine::Ref<PlayerController>> _listFinished;
    std::shared_ptr<const SkinGroupSO> _skinGroup;
    std::vector<std::shared_ptr<SkinDataSO>> _skinData;
    float _raceTime = 0.0f;
    int _level = Configs::START_LEVEL;
    std::shared_ptr<PetDataSO> _petData;
};
