/*
 * Keeps one enclosure's level, invested coins and visited mark in PlayerPrefs and shows them on
 * its model. Awake builds the keys from the animal, so it must run before the level and coin
 * methods, which go to the store on each call. Coins arrive through UpdateInvestment, which adds
 * to the counter or raises the level; a new level refreshes the material and sets off the upgrade
 * effects. The trigger callbacks ask ZooManager to open or hide the panel.
 */
#include "game/zoo/ZooItemInfo.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/race/SkinGroupSO.h"
#include "game/zoo/ZooManager.h"

using Engine::PlayerPrefs;

void ZooItemInfo::Awake() {
    const std::string animal = Configs::ToString(AnimalType);
    _keyLevel = "Level_" + animal;
    _keyInvested = "Invested_" + animal;
    _keyVisited = "IsVisited_" + animal;
    if (_investedThreshold.empty())
        Engine::Log::Error("Zoo: the enclosure of " + animal + " has no thresholds; it stays at its maximum");
    // The opening level itself counts: an enclosure for level 3 is open at 3.
    _isEnable = UserData::CurrentLevel() >= _unlockedLevel;
    if (Engine::GameObject* model = _model.Get()) model->SetActive(_isEnable);
    if (Engine::GameObject* lock = _lockSign.Get()) lock->SetActive(!_isEnable);
    if (_isEnable) RefreshMaterial();
    _isVisted = _isEnable && PlayerPrefs::GetInt(_keyVisited, 0) == 1;
    if (Engine::GameObject* marker = _iconNotify.Get()) marker->SetActive(_isEnable && !_isVisted);
}

int ZooItemInfo::CurrentLevel() const { return UserData::ReadStoredInt(_keyLevel, 0, 0, MaxLevel()); }

void ZooItemInfo::SetCurrentLevel(int value) {
    PlayerPrefs::SetInt(_keyLevel, std::clamp(value, 0, MaxLevel()));
    RefreshMaterial();
    if (ZooManager* zoo = ZooManager::Instance()) zoo->ShowEffectUpgrade();
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger("Upgraded");
}

int ZooItemInfo::CoinInvested() const {
    const int level = CurrentLevel();
    if (level >= MaxLevel()) return UserData::ReadStoredInt(_keyInvested, 0, 0, 0);
    // The limit is one coin below the threshold, because reaching it buys the level: a threshold
    // of 20 gives 19. The index relies on MaxLevel not exceeding the number of thresholds.
    return UserData::ReadStoredInt(_keyInvested, 0, 0, _investedThreshold[static_cast<size_t>(level)] - 1);
}

void ZooItemInfo::SetCoinInvested(int value) { PlayerPrefs::SetInt(_keyInvested, std::max(0, value)); }

glm::vec3 ZooItemInfo::MeshPos() const {
    if (Engine::MeshRenderer* mesh = _mesh.Get()) return mesh->transform()->position();
    return transform()->position();
}

void ZooItemInfo::UpdateInvestment(int value) {
    const int level = CurrentLevel();
    if (level >= MaxLevel()) return;  // nothing left to buy: the director never feeds here
    const int invested = CoinInvested() + value;
    if (invested >= _investedThreshold[static_cast<size_t>(level)]) {
        // The counter is cleared before the level rises, so whatever SetCurrentLevel sets off
        // finds no old coins counted towards the new threshold. One call raises the level by one
        // at most: with a threshold of 20 and 18 invested, adding 2 or 5 ends at 0 coins in the
        // next level.
        SetCoinInvested(0);
        SetCurrentLevel(level + 1);
    } else {
        SetCoinInvested(invested);
    }
}

bool ZooItemInfo::IsMax() const { return CurrentLevel() >= MaxLevel(); }

std::string ZooItemInfo::GetLevel() const {
    // The stored level counts from 0 and the label from 1, so a stored 0 reads "Level 1".
    return IsMax() ? "Max" : "Level " + std::to_string(CurrentLevel() + 1);
}

float ZooItemInfo::GetProgress() const {
    // Past the last level there is no threshold to index, so the bar is simply full. Below it, 5
    // coins of 20 give 0.25.
    if (IsMax()) return 1.0f;
    return static_cast<float>(CoinInvested()) /
           static_cast<float>(_investedThreshold[static_cast<size_t>(CurrentLevel())]);
}

int ZooItemInfo::CoinsToNextLevel() const {
    if (IsMax()) return 0;
    return _investedThreshold[static_cast<size_t>(CurrentLevel())] - CoinInvested();
}

void ZooItemInfo::RefreshMaterial() {
    ZooManager* zoo = ZooManager::Instance();
    Engine::MeshRenderer* mesh = _mesh.Get();
    if (!zoo || !mesh || !zoo->SkinGroup()) return;
    if (SkinDataPtr skin = zoo->SkinGroup()->GetSkins(AnimalType))
        if (Engine::MaterialPtr material = skin->GetMaterial()) mesh->sharedMaterial = material;
}

void ZooItemInfo::OnTriggerEnter(Engine::Collider*) {
    if (!_isEnable) return;
    if (ZooManager* zoo = ZooManager::Instance()) zoo->OnOpenItemInfo(this);
    if (!_isVisted) {
        // The visit is stored as well as remembered, so Awake finds it next time and leaves the
        // marker off.
        PlayerPrefs::SetInt(_keyVisited, 1);
        _isVisted = true;
        if (Engine::GameObject* marker = _iconNotify.Get()) marker->SetActive(false);
    }
}

void ZooItemInfo::OnTriggerExit(Engine::Collider*) {
    if (!_isEnable) return;
    if (ZooManager* zoo = ZooManager::Instance()) zoo->OnHideItemInfo(this);
}
