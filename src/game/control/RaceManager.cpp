/*
 * Runs the race from loading to results. A reset event leads to LoadLevel, which clears the race
 * state, builds the level and the racers' form models, then places the pet. StartRace raises the
 * racing flag and starts coroutines for the racers' start and the progress bar; the player's
 * finish stops them, advances the stored level and opens the end view. The racing flag, the race
 * clock and the finish list tie these steps together, so a new race needs LoadLevel or ResetRace
 * first. Boosts and pets treat racer 0 as the player.
 */
#include "game/control/RaceManager.h"

#include <algorithm>

#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/control/IRaceScreens.h"
#include "game/control/PetController.h"
#include "game/control/PetDataSO.h"
#include "game/control/PlayerInfoManager.h"
#include "game/control/PlayerInput.h"
#include "game/control/ProgressBar.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/IGameShell.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/race/CameraController.h"
#include "game/race/LevelData.h"
#include "game/race/PlayerController.h"
#include "game/race/RaceContent.h"
#include "game/race/SkinDataSO.h"
#include "game/race/SkinGroupSO.h"
#include "sdk/AdMobBanner.h"
#include "sdk/AppOpenAdManager.h"
#include "sdk/QM_Data.h"
#include "sdk/SDKManager.h"

using namespace Engine;
using QuillmoorSDK::QM_Data;
using QuillmoorSDK::SDKManager;

void RaceManager::Awake() {
    Singleton<RaceManager>::Awake();
    _listAnimal.clear();
    _skinData.clear();
    _listFinished.clear();
    _isRacing = false;
    if (GameEventHub* hub = GameEventHub::Instance()) {
        // Both handlers are registered under `this`, the same key OnDisable uses to remove them.
        hub->OnReset.Add(this, [this] { LoadLevel(); });
        hub->OnPetChange.Add(this, [this] { LoadPet(); });
    }
}

void RaceManager::OnDisable() {
    if (!GameEventHub::IsValid) return;
    if (GameEventHub* hub = GameEventHub::Instance()) {
        hub->OnReset.Remove(this);
        hub->OnPetChange.Remove(this);
    }
}

void RaceManager::Start() {
    _newPetConfig = QM_Data::GetIntData("new_pet_config");
    // Without the shell (a harness driving the race itself) nothing loads here.
    IGameShell* shell = IGameShell::Instance();
    // When the shell holds the first race back, loading waits for a later trigger such as the
    // hub's OnReset.
    if (shell && !shell->IsHoldingFirstRace()) LoadLevel();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SetupMusicBg(_bgMusic);
}

void RaceManager::Update() {
    // The clock keeps running after the player's finish, until the next load.
    if (_isRacing) _raceTime += Time::deltaTime();
}

// ---------------------------------------------------------------- loading

void RaceManager::LoadLevel() {
    // Must come first: a pending start, boost end or progress tick from the previous race would
    // otherwise act on the new one.
    StopAllCoroutines();
    EnableCamera(false);
    _listFinished.clear();
    _raceTime = 0.0f;
    // This copy keeps the bot reaction formulas on the level being raced, even after a win has
    // advanced the stored level.
    _level = UserData::CurrentLevel();
    // StopRace goes only to racers of a race in progress, so the flag may be cleared only after
    // this loop.
    if (_isRacing)
        for (auto& racer : _playerController)
            if (racer) racer->StopRace();
    _isRacing = false;
    if (CameraController* camera = CameraController::Instance()) camera->ResetCamera();
    for (auto& racer : _playerController)
        if (racer) racer->ResetControl();
    NormalLoadLevel();
    LoadPet();
}

// Returns the map's own template, else a substitute from another map, else null. A missing
// template and a ContentError both end up as text in _levelLoadError, so the two cases share the
// log line and the fallback.
const Engine::Prefab* RaceManager::LoadLevelPrefab(int level, const std::string& mapId) {
    _levelLoadError.clear();
    try {
        if (auto prefab = Resources::LoadChecked<Prefab>(RaceContent::LevelPath(mapId))) return prefab.get();
        _levelLoadError = "no level template for map " + mapId;
    } catch (const Engine::ContentError& e) {
        _levelLoadError = e.what();
    }
    Log::Error("Level " + std::to_string(level) + ": " + _levelLoadError);
    // The player still races, on the first map that loads; the stored level
    // stays, so a mended file plays on the next start.
    for (int other = Configs::START_LEVEL; other <= Configs::TOTAL_LEVEL; ++other) {
        const std::string otherId = Utils::GetMapId(other);
        // Several levels may share a map id; the one that has just failed is not tried again.
        if (otherId == mapId) continue;
        if (const Prefab* prefab = Resources::LoadPrefab(RaceContent::LevelPath(otherId))) {
            if (IRaceScreens* ui = _raceScreens.Get())
                ui->ShowToast("Level " + std::to_string(level) + " could not be loaded: playing map " +
                              otherId);
            return prefab;
        }
    }
    return nullptr;
}

void RaceManager::NormalLoadLevel() {
    // Counts attempts, including those that end below without a level.
    ++s_loadCount;
    PlayerInput* controls = PlayerInput::Instance();
    if (controls) controls->SetupStartGame();
    if (_currentLevel) {
        // Destroys the whole level object, not just its LevelData component. Clearing the pointer
        // means a failed load leaves no reference to the old level.
        Destroy(_currentLevel->gameObject());
        _currentLevel = nullptr;
    }
    const int level = UserData::CurrentLevel();
    if (_currenProgressBar) {
        _currenProgressBar->SetLevelData(level);
        _currenProgressBar->gameObject()->SetActive(true);
    }
    const std::string mapId = Utils::GetMapId(level);
    if (_textLevel) {
        _textLevel->text = Utils::Format("Level {0}", level);
        _textLevel->gameObject()->SetActive(true);
    }
    // Has to start after LoadLevel's StopAllCoroutines, which could otherwise cut it off while the
    // damping is still zero.
    StartCoroutine(ResetCameraRoutine());

    const Prefab* prefab = LoadLevelPrefab(level, mapId);
    // Reached with null only when the fallback maps failed too; the label and bar already show the
    // new level by then.
    if (!prefab) return;
    GameObject* levelObject = Instantiate(*prefab, transform());
    levelObject->transform()->SetPosition(glm::vec3(0.0f));
    levelObject->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _currentLevel = levelObject->GetComponent<LevelData>();
    if (!_currentLevel) {
        Log::Error("Level template of map " + mapId + " has no level data");
        return;
    }
    // Divisor for UpdateProgressBar, so it must be set before that call further down.
    _mapLength = _currentLevel->MapLength();
    if (IGameShell* shell = IGameShell::Instance()) shell->SetRaceLevel(level);
    if (auto* appOpen = QuillmoorSDK::AppOpenAdManager::Instance()) appOpen->IsCheckLoadingDone = true;

    const auto& offered = _currentLevel->ListAnimal();
    // Keeps at most three forms: five offered give the first three, two offered give both. The min
    // also keeps the end iterator within the list.
    _listAnimal.assign(offered.begin(), offered.begin() + std::min<size_t>(3, offered.size()));
    // The order matters: LoadSkinData reads _listAnimal, and InitModelInfo reads the _skinData it
    // fills.
    LoadSkinData();
    InitModelInfo();
    UpdateProgressBar();

    IRaceScreens* ui = _raceScreens.Get();
    // The start view opens at once if IS_SHOW_TUT_ZOO_1 is set or ENABLED_ZOO is not. Otherwise
    // the zoo tutorial runs first, and OnSkipTutZoo can open the start view later.
    if (UserData::CheckUniqueKey(Configs::IS_SHOW_TUT_ZOO_1) ||
        !UserData::CheckUniqueKey(Configs::ENABLED_ZOO)) {
        if (ui) ui->ShowStartView(offered);
    } else if (controls) {
        controls->ShowTutorialZoo();
    }
    // A boost set through SetUpBoost therefore lasts until the next level load.
    BoostValue = {1.0f, 1.0f, 1.0f};
    CheckRate();
}

void RaceManager::LoadSkinData() {
    _skinData.clear();
    _skinGroup = Resources::Load<SkinGroupSO>(SkinGroupSO::PathFor(UserData::CurrentSkin()));
    // Without a group _skinData stays empty, so InitModelInfo hands the racers empty model lists.
    if (!_skinGroup) {
        Log::Error("No skin group " + std::to_string(UserData::CurrentSkin()));
        return;
    }
    // Entry i belongs to form i of _listAnimal; InitModelInfo relies on the shared index and
    // checks for null entries.
    for (Configs::ANIMAL_TYPE type : _listAnimal) _skinData.push_back(_skinGroup->GetSkins(type));
}

void RaceManager::InitModelInfo() {
    const size_t count = _listAnimal.size();
    if (PlayerInput* controls = PlayerInput::Instance()) controls->SetListAnimal();
    for (auto& racer : _playerController) {
        if (!racer) continue;
        std::vector<GameObject*> models;
        for (size_t i = 0; i < count && i < _skinData.size(); ++i) {
            const Prefab* model = _skinData[i] ? Resources::LoadPrefab(_skinData[i]->ModelPath()) : nullptr;
            if (!model) {
                Log::Error("No form model for slot " + std::to_string(i));
                continue;
            }
            // Instantiated inside the racer loop, so racers don't share model objects.
            GameObject* instance = Instantiate(*model);
            instance->transform()->SetPosition(glm::vec3(0.0f));
            models.push_back(instance);
        }
        racer->SetUpModelData(models);
    }
    if (_playerInfoManager) _playerInfoManager->GeneratePlayerInfo();
}

Routine RaceManager::ResetCameraRoutine() {
    // The camera jumps to the new start, then follows with its normal lag.
    if (_followCam) _followCam->damping = glm::vec3(0.0f);
    co_await WaitForSeconds(0.1f);
    if (_followCam) _followCam->damping = glm::vec3(1.0f, 3.0f, 3.0f);
}

void RaceManager::UpdateProgressBar() {
    if (!_currenProgressBar) return;
    for (size_t i = 0; i < _playerController.size() && i < 3; ++i) {
        PlayerController* racer = _playerController[i].Get();
        if (!racer) continue;
        // Assumes the track runs from z = 0 along +z: z 50 on a 200-long map gives 0.25. A zero
        // length, as before any level has loaded, gives 0 instead of a division by zero. Values
        // outside 0 to 1 are clamped by the bar.
        const float progress = _mapLength > 0.0f ? racer->transform()->position().z / _mapLength : 0.0f;
        _currenProgressBar->UpdatePlayerProgress(static_cast<int>(i), progress);
    }
}

Routine RaceManager::ProgressTicker() {
    // Has no exit of its own; StopAllCoroutines ends it, on the next load or at the player's
    // finish.
    while (true) {
        co_await WaitForSeconds(PROGRESS_INTERVAL);
        UpdateProgressBar();
    }
}

void RaceManager::OnSkipTutZoo() {
    if (IRaceScreens* ui = _raceScreens.Get()) ui->ShowStartView(_listAnimal);
}

void RaceManager::EnableCamera(bool isEnable) {
    if (_followCam) _followCam->SetEnabled(isEnable);
    if (_startCam) _startCam->SetEnabled(isEnable);
}

bool RaceManager::CheckIsReady() const {
    // Empty slots count as ready, and so does an empty racer list, so neither delays the start.
    return std::all_of(_playerController.begin(), _playerController.end(),
                       [](const Ref<PlayerController>& p) { return !p || p->IsReady(); });
}

// ---------------------------------------------------------------- the race

void RaceManager::StartRace() {
    // The flag stays set after the player's finish, so a repeated call does nothing until
    // LoadLevel or ResetRace clears it. BeginRaceClock sets the same flag and blocks this call
    // too.
    if (_isRacing) return;
    if (QM_Data::GetBoolData("show_collap_ad") && QM_Data::GetBoolData("enable_collap_ingame")) {
        // Drops an earlier countdown so that two cannot be pending together.
        StopCoroutine(_collapCountDown);
        _collapCountDown = StartCoroutine(CollapCountDown());
    }
    _raceTime = 0.0f;
    _isRacing = true;
    UserData::SetUniqueKey(Configs::IS_PLAYED);
    // One racer that isn't ready holds all of them back for a second. The race clock is already
    // running during that wait.
    StartCoroutine(StartDelay(CheckIsReady() ? 0.0f : 1.0f));
    StartCoroutine(ProgressTicker());
    ReportStart(UserData::CurrentLevel());
}

void RaceManager::ReportStart(int level) {
    if (level == 1) SDKManager::AddGADesignEvent("GA_start_level_1 ");
    if (level <= 100) SDKManager::AddTrackingEvent(Utils::Format("start_level_{0}", level));
    // The stored value is the highest level reported so far: with 5 stored, level 6 is reported
    // and stored, while a replay of level 4 sends nothing. ReportWin uses the same scheme for
    // wins.
    if (level <= Configs::TOTAL_LEVEL && UserData::UniqueStartedLevel() < level) {
        UserData::SetUniqueStartedLevel(level);
        SDKManager::AddTrackingEvent(Utils::Format("Unique_start_level_{0}", level));
    }
}

Routine RaceManager::StartDelay(float delay) {
    // Real time: a paused game clock does not hold the start back.
    if (delay > 0.0f) co_await WaitForSecondsRealtime(delay);
    for (auto& racer : _playerController)
        if (racer) racer->StartRace();
}

// Sets the clock and flag as StartRace does, but starts no racers or coroutines and reports
// nothing.
void RaceManager::BeginRaceClock() {
    _raceTime = 0.0f;
    _isRacing = true;
}

// Clears only the race records; the racers, the level object and running coroutines are left as
// they are.
void RaceManager::ResetRace() {
    _listFinished.clear();
    _raceTime = 0.0f;
    _isRacing = false;
}

void RaceManager::OnPlayerFinish(PlayerController* player) {
    if (!player) return;
    // A racer counts once. Without this check a second finish by the player would advance the
    // stored level again.
    for (const auto& finished : _listFinished)
        if (finished == player) return;
    // Bots are recorded too because the player's rank is the position in this list: after two
    // bots, the player is third.
    _listFinished.emplace_back(player);
    player->ForcePlayerLand();
    // Bots that finish are recorded and change nothing else.
    if (!player->IsPlayer()) return;

    StopCoroutine(_collapCountDown);
    _collapCountDown = {};
    // Also ends the progress ticker, so the markers stay where they are from here on.
    StopAllCoroutines();
    // BoostEnd was stopped with the other coroutines, so a boost still running has to be ended
    // here.
    player->SetBoost(false);
    Utils::Vibrate();
    const int level = UserData::CurrentLevel();
    ReportWin(level);
    if (SFXManager* sfx = SFXManager::Instance()) {
        sfx->PlaySound(Configs::SOUND_INDEX::WIN, 1.0f);
        sfx->PlaySound(Configs::SOUND_INDEX::CONFETI, 1.0f);
    }
    // The report above and the rank below belong to the level just won; `level` was read before
    // this change.
    UserData::SetCurrentLevel(Utils::SaturatingAdd(UserData::CurrentLevel(), 1));
    if (CameraController* camera = CameraController::Instance()) camera->ShowWinCamera();
    int rank = 0;
    for (size_t i = 0; i < _listFinished.size(); ++i)
        if (_listFinished[i] == player) rank = static_cast<int>(i) + 1;
    if (IRaceScreens* ui = _raceScreens.Get()) ui->ShowEndView(rank);
    FillRankingRows();
}

void RaceManager::ReportWin(int level) {
    if (level <= 20) {
        const std::string name = Utils::Format("completed_level_{0}", level);
        // The stored key limits this event to the first completion; a replay of the same level
        // skips it.
        if (!UserData::CheckUniqueKey(name)) {
            SDKManager::PushAFEvent(name);
            UserData::SetUniqueKey(name);
        }
        if (_raceTime >= Configs::LEVEL_STUCK_THRESHOLD)
            SDKManager::AddUniqueEvent(Utils::Format("Stuck_level_{0}", level));
        PlayerInput* controls = PlayerInput::Instance();
        if (controls && controls->SwitchCount() >= Configs::SPAM_SWITCH_THRESHOLD)
            SDKManager::AddUniqueEvent(Utils::Format("Spam_level_{0}", level));
    }
    if (level <= 100) {
        SDKManager::AddTrackingEvent(Utils::Format("win_level_{0}", level));
        if (level == 1) SDKManager::AddGADesignEvent("GA_finish_level_1 ");
    }
    if (level <= Configs::TOTAL_LEVEL && UserData::UniqueCompletedLevel() < level) {
        UserData::SetUniqueCompletedLevel(level);
        SDKManager::AddTrackingEvent(Utils::Format("Unique_win_level_{0}", level));
    }
}

// Finishers take the row of their place; the others take the remaining rows
// from the last upwards, in racer order.
void RaceManager::FillRankingRows() {
    IRaceScreens* results = _raceScreens.Get();
    if (!results) return;
    // Finishers fill rows from 0 upwards and the rest from the last row down, so the two groups
    // don't collide. With four racers and finish order 2, 0: racer 0 gets row 1, racer 1 row 3,
    // racer 2 row 0 and racer 3 row 2.
    int nextFreeRow = static_cast<int>(_playerController.size()) - 1;
    for (auto& racer : _playerController) {
        if (!racer) continue;
        int row = -1;
        for (size_t i = 0; i < _listFinished.size(); ++i)
            if (_listFinished[i] == racer) row = static_cast<int>(i);
        if (row < 0) row = nextFreeRow--;
        results->SetupPlayerMedal(row, racer->PlayerName(), racer->PlayerFlag());
    }
}

float RaceManager::GetInstanceReactionRate() const {
    // Grows linearly with the level until it reaches BOT_INS_REACTION_MAX.
    return std::min(static_cast<float>(_level) * Configs::BOT_INS_REACTION_BASE,
                    Configs::BOT_INS_REACTION_MAX);
}

float RaceManager::GetMultiplyer() const {
    // Bots react quickest in the first seconds of a race and slowest late,
    // and on the first level they are slow from the fifth second on.
    if (_raceTime < 5.0f) return 0.5f;
    // At 10 s, level 1 gives 2.0 and level 2 gives 1.0; from 15 s both give 2.0.
    if (_raceTime < 15.0f) return _level > 1 ? 1.0f : 2.0f;
    return 2.0f;
}

// ---------------------------------------------------------------- boosts, pets and prompts

void RaceManager::SetUpBoost(int index) {
    // An index outside the slots is ignored.
    if (index >= 0 && index < static_cast<int>(BoostValue.size()))
        BoostValue[static_cast<size_t>(index)] = Configs::BOOST_VALUE;
}

void RaceManager::OnPlayerBoost() {
    PlayerController* player = _playerController.empty() ? nullptr : _playerController[0].Get();
    if (!player) return;
    player->SetBoost(true);
    if (CameraController* camera = CameraController::Instance())
        camera->ShakeCamera(Configs::BOOST_DURATION, 1.0f);
    // The shake above and this timer use the same duration, so both effects run equally long.
    StartCoroutine(BoostEnd());
}

Routine RaceManager::BoostEnd() {
    co_await WaitForSeconds(Configs::BOOST_DURATION);
    // Looked up again after the wait, since the racer list may have changed meanwhile.
    if (!_playerController.empty() && _playerController[0]) _playerController[0]->SetBoost(false);
}

void RaceManager::LoadPet() {
    // The old pet goes first, so choosing no pet, or one without a prefab, leaves none behind.
    if (_currentPet) Destroy(_currentPet->gameObject());
    _currentPet = nullptr;
    const int pet = UserData::CurrentPet();
    PlayerController* player = _playerController.empty() ? nullptr : _playerController[0].Get();
    // Set before the early returns: going back to pet 0 must restore 1.0, and a missing model does
    // not cost the player the multiplier.
    if (player) player->SetPetMultiplier(pet != 0 ? PET_MULTIPLIER : 1.0f);
    if (pet == 0) return;
    const Prefab* prefab = Resources::LoadPrefab(Utils::Format("Prefabs/Pets/Pet_{0}", pet));
    if (!prefab) return;
    GameObject* model = Instantiate(*prefab);
    _currentPet = model->GetComponent<PetController>();
    if (_petSlot) model->transform()->SetParent(_petSlot.Get(), false);
    // Comes after parenting, so zero means the slot's own origin; without a slot it is the world
    // origin.
    model->transform()->SetLocalPosition(glm::vec3(0.0f));
}

// Returns true only if the view was shown. That takes the configured position, a pet whose
// LevelRequired equals the current level exactly, and a key not yet set for that pet.
bool RaceManager::CheckNewPet(int position) {
    if (position != _newPetConfig) return false;
    // Loaded on first use and kept; a failed load is tried again on the next call.
    if (!_petData) _petData = PetDataSO::Load();
    if (!_petData) return false;
    const int level = UserData::CurrentLevel();
    const auto& pets = _petData->Data();
    const auto pet = std::find_if(pets.begin(), pets.end(),
                                  [level](const PetData& p) { return p.LevelRequired == level; });
    if (pet == pets.end()) return false;
    const std::string key = Utils::Format("IsShowNewPet_{0}", pet->Index);
    if (UserData::CheckUniqueKey(key)) return false;
    IRaceScreens* host = _raceScreens.Get();
    if (!host) return false;
    host->ShowNewPetView(*pet, position == 2);
    // Set only after the view was requested, so a call without a screen host doesn't use up the
    // pet's one showing.
    UserData::SetUniqueKey(key);
    return true;
}

void RaceManager::CheckRate() {
    if (!QM_Data::GetBoolData("rating_popup")) return;
    if (UserData::CheckUniqueKey(Configs::IS_RATED)) return;
    const int location = QM_Data::GetIntData("rating_location");
    const int interval = QM_Data::GetIntData("rate_interval");
    const int level = UserData::CurrentLevel();
    const int last = UserData::LastRateLevel();
    // With location 3 and interval 5, a player never asked before qualifies from level 3; one last
    // asked at level 4 qualifies again at 9, not at 8.
    if (level >= location && (last <= 0 || level - last >= interval))
        if (IRaceScreens* ui = _raceScreens.Get()) ui->ShowRateView();
}

Routine RaceManager::CollapCountDown() {
    IGameShell* shell = IGameShell::Instance();
    // Without a shell the wait is zero seconds. The player's finish or a new load cancels the
    // countdown, so no ad is requested after either.
    co_await WaitForSeconds(static_cast<float>(shell ? shell->Collap_Time_Count() : 0));
    // Checked after the wait because the banner's state may have changed in the meantime.
    if (auto* banner = QuillmoorSDK::AdMobBanner::Instance(); banner && banner->IsInGame)
        banner->LoadAd(QuillmoorSDK::AdMobBanner::BANNER_TYPE::COLLAPSIBLE);
}
