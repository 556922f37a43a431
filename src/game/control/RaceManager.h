#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Singleton.h"
#include "game/race/AudioData.h"
#include "game/race/IRaceDirector.h"

namespace Engine {
class CinemachineVirtualCamera;
class GameObject;
struct Prefab;
class Text;
class Transform;
}  // namespace Engine
class PlayerController;
class PlayerInfoManager;
class ProgressBar;
class SkinGroupSO;
class SkinDataSO;
class LevelData;
class PetDataSO;
class PetController;
class IRaceScreens;

// The race director of the race scene: loads the current level (track, forms,
// skins, the racers' models, the bots' names), shows the pre-race roll, starts
// the race, keeps the race clock and the progress bar, records the finishing
// order and, at the player's finish, reports the win, advances the level and
// opens the results. It also runs the race's boosts, the pet that rides with
// the player, the new-pet and rating prompts and the banner countdown. The
// race knows it as its IRaceDirector; it knows the screens as IRaceScreens.
class RaceManager : public Singleton<RaceManager>, public IRaceDirector {
public:
    using Singleton<RaceManager>::Instance;

    static constexpr float PROGRESS_INTERVAL = 0.05f;  // seconds of game time between progress updates
    static constexpr float PET_MULTIPLIER = 1.05f;

    // ---- Set in the scene
    std::vector<Engine::Ref<PlayerController>> _playerController;  // index 0 is the player
    Engine::Ref<Engine::Text> _textLevel;
    AudioData _terrainAudioData;  // default surface sounds
    AudioClipPtr _bgMusic;
    Engine::Ref<PlayerInfoManager> _playerInfoManager;
    Engine::Ref<ProgressBar> _currenProgressBar;
    Engine::Ref<Engine::Transform> _petSlot;
    std::shared_ptr<const PetDataSO> _petData;
    Engine::Ref<Engine::CinemachineVirtualCamera> _followCam;
    Engine::Ref<Engine::CinemachineVirtualCamera> _startCam;
    Engine::Ref<IRaceScreens> _raceScreens;  // the screen host, wired by the scene

    // ---- Read by the racers and the controls
    // Per form slot, the speed factor bought before the race (1 or 1.1).
    std::array<float, 3> BoostValue{1.0f, 1.0f, 1.0f};
    bool IsRacing() const { return _isRacing; }
    const std::shared_ptr<const SkinGroupSO>& SkinGroup() const override { return _skinGroup; }
    void SetSkinGroup(std::shared_ptr<const SkinGroupSO> group) { _skinGroup = std::move(group); }
    const std::vector<std::shared_ptr<SkinDataSO>>& SkinData() const { return _skinData; }
    const std::vector<Configs::ANIMAL_TYPE>& ListAnimal() const { return _listAnimal; }
    const std::vector<Engine::Ref<PlayerController>>& ListFinished() const { return _listFinished; }
    LevelData* CurrentLevel() const { return _currentLevel.Get(); }
    float MapLength() const { return _mapLength; }
    float RaceTime() const { return _raceTime; }
    int LoadedLevel() const { return _level; }
    // Level loads since the start of the run, by any director: a watcher sees
    // the next race load even when its number is the same (the last level).
    static int LoadCount() { return s_loadCount; }
    void SetLoadedLevel(int level) { _level = level; }
    PetController* CurrentPet() const { return _currentPet.Get(); }
    // Why the current level's own map could not be loaded ("" when it was):
    // the race then runs on a map that loads, and the stored level stays.
    const std::string& LevelLoadError() const { return _levelLoadError; }

    // ---- The race
    // Reloads the current level from scratch.
    void LoadLevel();
    void StartRace();
    // Records a racer crossing the finish (once per racer); for the player it
    // ends the race and opens the results.
    void OnPlayerFinish(PlayerController* player) override;
    void InitModelInfo();
    void UpdateProgressBar();
    void OnSkipTutZoo();
    // Enables or disables both the follow camera and the start camera.
    void EnableCamera(bool isEnable) override;
    // True when every racer has its forms set up (true with no racers).
    bool CheckIsReady() const;
    AudioClipPtr GetDefaultAudio(Configs::SPEED_TYPE speed) const override {
        return _terrainAudioData.GetAudio(speed);
    }
    float FormBoost(int slot) const override {
        return slot >= 0 && slot < static_cast<int>(BoostValue.size()) ? BoostValue[static_cast<size_t>(slot)]
                                                                       : 1.0f;
    }
    // The bots' pacing: the chance of an instant reaction, and the factor on
    // their reaction delay by the race clock.
    float GetInstanceReactionRate() const;
    float GetMultiplyer() const;
    // Marks the race as running and restarts the race clock (without the
    // start sequence; for harnesses that start the racers themselves).
    void BeginRaceClock();
    // Forgets the finishers and stops the race clock, as a level load does.
    void ResetRace();

    // ---- Boosts, pets and prompts
    void SetUpBoost(int index);
    void OnPlayerBoost();
    void LoadPet();
    // Announces, once, the pet whose required level is the current level, when
    // `position` (1 before the race, 2 after the results) is the configured
    // moment. True when the new-pet popup opened.
    bool CheckNewPet(int position);
    void CheckRate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void NormalLoadLevel();
    const Engine::Prefab* LoadLevelPrefab(int level, const std::string& mapId);
    void LoadSkinData();
    void FillRankingRows();
    void ReportStart(int level);
    void ReportWin(int level);
    Engine::Routine ResetCameraRoutine();
    Engine::Routine ProgressTicker();
    Engine::Routine StartDelay(float delay);
    Engine::Routine BoostEnd();
    Engine::Routine CollapCountDown();

    bool _isRacing = false;
    std::vector<Configs::ANIMAL_TYPE> _listAnimal;
    std::vector<Engine::Ref<PlayerController>> _listFinished;
    Engine::Ref<LevelData> _currentLevel;
    float _mapLength = 0.0f;
    std::shared_ptr<const SkinGroupSO> _skinGroup;
    std::vector<std::shared_ptr<SkinDataSO>> _skinData;
    float _raceTime = 0.0f;
    int _level = Configs::START_LEVEL;
    static inline Engine::PerWorld<int, RaceManager> s_loadCount;
    std::string _levelLoadError;
    int _newPetConfig = 0;
    Engine::Coroutine _collapCountDown;
    Engine::Ref<PetController> _currentPet;
};
