/*
 * Maps each typed accessor to one preference key and keeps no copy of the value. Integers go
 * straight to the store, flags pass through a 0/1 conversion, and the coin and pet setters also
 * announce the write through GameManager. The getters supply the default for a key not yet
 * written.
 */
#include "game/foundation/UserData.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Utils.h"
#include "game/shell/GameManager.h"

using Engine::PlayerPrefs;

namespace {
// The default is turned into an integer for the store and the result back into a bool. Just 1
// counts as true: a stored 2 reads as false, whatever the default.
bool GetBool(const char* key, bool defaultValue) {
    return Utils::IntToBool(PlayerPrefs::GetInt(key, Utils::BoolToInt(defaultValue)));
}
void SetBool(const char* key, bool value) { PlayerPrefs::SetInt(key, Utils::BoolToInt(value)); }
// Without a GameManager instance the event is dropped, but the callers have already written the
// value, so later reads still get it.
void Emit(Configs::EVEN_TYPE type) {
    if (GameManager* hub = GameManager::Instance()) hub->EmitEvent(type);
}
}  // namespace

int UserData::CurrentLevel() { return PlayerPrefs::GetInt(Configs::CURRENT_LEVEL, Configs::START_LEVEL); }
void UserData::SetCurrentLevel(int value) { PlayerPrefs::SetInt(Configs::CURRENT_LEVEL, value); }

int UserData::Coin() { return PlayerPrefs::GetInt(Configs::COIN, 0); }
void UserData::SetCoin(int value) {
    // Stored before the event, so a listener that calls Coin() gets the new balance.
    PlayerPrefs::SetInt(Configs::COIN, value);
    Emit(Configs::EVEN_TYPE::COIN_CHANGED);
}

// 0 means no pet, so a fresh profile starts without one.
int UserData::CurrentPet() { return PlayerPrefs::GetInt(Configs::CURRENT_PET, 0); }
void UserData::SetCurrentPet(int value) {
    PlayerPrefs::SetInt(Configs::CURRENT_PET, value);
    Emit(Configs::EVEN_TYPE::PET_CHANGED);
}

// An unset skin reads as 1, not 0.
int UserData::CurrentSkin() { return PlayerPrefs::GetInt(Configs::CURRENT_SKIN, 1); }
void UserData::SetCurrentSkin(int value) { PlayerPrefs::SetInt(Configs::CURRENT_SKIN, value); }

int UserData::CachePetTime() { return PlayerPrefs::GetInt(Configs::CACHE_PET_TIME, 0); }
void UserData::SetCachePetTime(int value) { PlayerPrefs::SetInt(Configs::CACHE_PET_TIME, value); }

int UserData::UniqueStartedLevel() { return PlayerPrefs::GetInt(Configs::UNIQUE_STARTED_LEVEL, 0); }
void UserData::SetUniqueStartedLevel(int value) { PlayerPrefs::SetInt(Configs::UNIQUE_STARTED_LEVEL, value); }

int UserData::UniqueCompletedLevel() { return PlayerPrefs::GetInt(Configs::UNIQUE_COMPLETED_LEVEL, 0); }
void UserData::SetUniqueCompletedLevel(int value) { PlayerPrefs::SetInt(Configs::UNIQUE_COMPLETED_LEVEL, value); }

int UserData::LastRateLevel() { return PlayerPrefs::GetInt(Configs::LAST_RATE_LEVEL, 0); }
void UserData::SetLastRateLevel(int value) { PlayerPrefs::SetInt(Configs::LAST_RATE_LEVEL, value); }

bool UserData::IsSound() { return GetBool(Configs::IS_SOUND, true); }
void UserData::SetIsSound(bool value) { SetBool(Configs::IS_SOUND, value); }
bool UserData::IsMusic() { return GetBool(Configs::IS_MUSIC, true); }
void UserData::SetIsMusic(bool value) { SetBool(Configs::IS_MUSIC, value); }
bool UserData::IsVibrate() { return GetBool(Configs::IS_VIBRATE, true); }
void UserData::SetIsVibrate(bool value) { SetBool(Configs::IS_VIBRATE, value); }
bool UserData::IsFirstShowCollap() { return GetBool(Configs::IS_FIRST_SHOW_COLLAP, true); }
void UserData::SetIsFirstShowCollap(bool value) { SetBool(Configs::IS_FIRST_SHOW_COLLAP, value); }

// A stored value other than 1 counts as not set. Checking does not mark the key, so a caller that
// wants something done once must also call SetUniqueKey.
bool UserData::CheckUniqueKey(const std::string& eventName) { return PlayerPrefs::GetInt(eventName, 0) == 1; }
void UserData::SetUniqueKey(const std::string& eventName) { PlayerPrefs::SetInt(eventName, 1); }
