#include "game/control/RaceManager.h"

#include <algorithm>

#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/pets/PetDataSO.h"
#include "game/screens/UIManager.h"
#include "sdk/QM_Data.h"
#include "game/race/CameraController.h"
#include "game/race/PlayerController.h"
#include "game/shell/SFXManager.h"

void RaceManager::Awake() {
    Singleton<RaceManager>::Awake();
    _listFinished.clear();
    _skinData.clear();
    _isRacing = false;
}

void RaceManager::Update() {
    // The clock keeps running after the player's finish, until the next load.
    if (_isRacing) _raceTime += Engine::Time::deltaTime();
}

void RaceManager::BeginRaceClock() {
    _raceTime = 0.0f;
    _isRacing = true;
}

void RaceManager::ResetRace() {
    _listFinished.clear();
    _raceTime = 0.0f;
    _isRacing = false;
}

void RaceManager::EnableCamera(bool isEnable) {
    if (_followCam) _followCam->SetEnabled(isEnable);
    if (_startCam) _startCam->SetEnabled(isEnable);
}

bool RaceManager::CheckIsReady() const {
    return std::all_of(_playerController.begin(), _playerController.end(),
                       [](const Engine::Ref<PlayerController>& p) { return !p || p->IsReady(); });
}

void RaceManager::OnPlayerFinish(PlayerController* player) {
    if (!player) return;
    for (const auto& finished : _listFinished)
        if (finished == player) return;
    _listFinished.emplace_back(player);
    player->ForcePlayerLand();
    // Bots that finish are recorded and change nothing else.
    if (!player->IsPlayer()) return;

    StopAllCoroutines();
    player->SetBoost(false);
    Utils::Vibrate();
    if (SFXManager* sfx = SFXManager::Instance()) {
        sfx->PlaySound(Configs::SOUND_INDEX::WIN, 1.0f);
        sfx->PlaySound(Configs::SOUND_INDEX::CONFETI, 1.0f);
    }
    UserData::SetCurrentLevel(UserData::CurrentLevel() + 1);
    if (CameraController* camera = CameraController::Instance()) camera->ShowWinCamera();
}

float RaceManager::GetInstanceReactionRate() const {
    return std::min(static_cast<float>(_level) * Configs::BOT_INS_REACTION_BASE, Configs::BOT_INS_REACTION_MAX);
}

float RaceManager::GetMultiplyer() const {
    // Bots react quickest in the first seconds of a race and slowest late,
    // and on the first level they are slow from the fifth second on.
    if (_raceTime < 5.0f) return 0.5f;
    if (_raceTime < 15.0f) return _level > 1 ? 1.0f : 2.0f;
    return 2.0f;
}

bool RaceManager::CheckNewPet(int position) {
    if (position != QuillmoorSDK::QM_Data::GetIntData("new_pet_config")) return false;
    if (!_petData) _petData = PetDataSO::Load();
    if (!_petData) return false;
    const int level = UserData::CurrentLevel();
    const auto& pets = _petData->Data();
    const auto pet = std::find_if(pets.begin(), pets.end(), [level](const PetData& p) { return p.LevelRequired == level; });
    if (pet == pets.end()) return false;
    const std::string key = Utils::Format("IsShowNewPet_{0}", pet->Index);
    if (UserData::CheckUniqueKey(key)) return false;
    UIManager* host = UIManager::Instance();
    if (!host) return false;
    host->ShowNewPetView(*pet, position == 2);
    UserData::SetUniqueKey(key);
    return true;
}
