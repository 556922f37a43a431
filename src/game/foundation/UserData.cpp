/*
 * Gives typed access to the progress and settings kept in the preference store. Numbers are read
 * through ReadStoredInt, which repairs unusable values in the store, so a read may also write.
 * Setters store what they are given, and limits apply at the next read. Coin and pet changes raise
 * their event after the value is stored, so a listener that reads it back sees the new one.
 */
#include "game/foundation/UserData.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/foundation/Configs.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/Utils.h"

using Engine::PlayerPrefs;

namespace {
constexpr int kMax = std::numeric_limits<int>::max();

bool GetBool(const char* key, bool defaultValue) {
    return Utils::IntToBool(PlayerPrefs::GetInt(key, Utils::BoolToInt(defaultValue)));
}
void SetBool(const char* key, bool value) { PlayerPrefs::SetInt(key, Utils::BoolToInt(value)); }
void Emit(Configs::EVEN_TYPE type) {
    // In a world without a hub the value is still stored, and nobody is told.
    if (GameEventHub* hub = GameEventHub::Instance()) hub->EmitEvent(type);
}
}  // namespace

int UserData::CurrentLevel() {
    // A stored 0 or -4 is read as level 1 and saved as 1. The upper bound is the int limit, not
    // TOTAL_LEVEL, so the stored level may run past the last one.
    return ReadStoredInt(Configs::CURRENT_LEVEL, Configs::START_LEVEL, Configs::START_LEVEL, kMax);
}
void UserData::SetCurrentLevel(int value) { PlayerPrefs::SetInt(Configs::CURRENT_LEVEL, value); }

int UserData::Coin() { return ReadStoredInt(Configs::COIN, 0, 0, kMax); }
void UserData::SetCoin(int value) {
    PlayerPrefs::SetInt(Configs::COIN, value);
    Emit(Configs::EVEN_TYPE::COIN_CHANGED);
}
// A negative delta spends coins, and the total stops at zero: 30 coins with a delta of -50 store
// 0. COIN_CHANGED is raised even when the total stays the same.
void UserData::AddCoin(int delta) { SetCoin(std::max(0, Utils::SaturatingAdd(Coin(), delta))); }

int UserData::CurrentPet() { return ReadStoredInt(Configs::CURRENT_PET, 0, 0, kMax); }
void UserData::SetCurrentPet(int value) {
    PlayerPrefs::SetInt(Configs::CURRENT_PET, value);
    Emit(Configs::EVEN_TYPE::PET_CHANGED);
}

// With no saved skin the answer is 1, yet a stored 0 is in range and is kept.
int UserData::CurrentSkin() { return ReadStoredInt(Configs::CURRENT_SKIN, 1, 0, kMax); }
void UserData::SetCurrentSkin(int value) { PlayerPrefs::SetInt(Configs::CURRENT_SKIN, value); }

int UserData::CachePetTime() { return ReadStoredInt(Configs::CACHE_PET_TIME, 0, 0, kMax); }
void UserData::SetCachePetTime(int value) { PlayerPrefs::SetInt(Configs::CACHE_PET_TIME, value); }

int UserData::UniqueStartedLevel() { return ReadStoredInt(Configs::UNIQUE_STARTED_LEVEL, 0, 0, kMax); }
void UserData::SetUniqueStartedLevel(int value) { PlayerPrefs::SetInt(Configs::UNIQUE_STARTED_LEVEL, value); }

int UserData::UniqueCompletedLevel() { return ReadStoredInt(Configs::UNIQUE_COMPLETED_LEVEL, 0, 0, kMax); }
void UserData::SetUniqueCompletedLevel(int value) {
    PlayerPrefs::SetInt(Configs::UNIQUE_COMPLETED_LEVEL, value);
}

int UserData::LastRateLevel() { return ReadStoredInt(Configs::LAST_RATE_LEVEL, 0, 0, kMax); }
void UserData::SetLastRateLevel(int value) { PlayerPrefs::SetInt(Configs::LAST_RATE_LEVEL, value); }

bool UserData::IsSound() { return GetBool(Configs::IS_SOUND, true); }
void UserData::SetIsSound(bool value) { SetBool(Configs::IS_SOUND, value); }
bool UserData::IsMusic() { return GetBool(Configs::IS_MUSIC, true); }
void UserData::SetIsMusic(bool value) { SetBool(Configs::IS_MUSIC, value); }
bool UserData::IsVibrate() { return GetBool(Configs::IS_VIBRATE, true); }
void UserData::SetIsVibrate(bool value) { SetBool(Configs::IS_VIBRATE, value); }
bool UserData::IsFirstShowCollap() { return GetBool(Configs::IS_FIRST_SHOW_COLLAP, true); }
void UserData::SetIsFirstShowCollap(bool value) { SetBool(Configs::IS_FIRST_SHOW_COLLAP, value); }

// Event names share the store with the keys in Configs, so an event must not be named like one of
// them. Only a stored 1 counts as set.
bool UserData::CheckUniqueKey(const std::string& eventName) { return PlayerPrefs::GetInt(eventName, 0) == 1; }
void UserData::SetUniqueKey(const std::string& eventName) { PlayerPrefs::SetInt(eventName, 1); }

// Reads a number and repairs it when it is text or out of range; a missing key answers the default
// without being written. Take a default of 1: a key holding text answers 1, then answers 0 when
// asked with 1 ^ 1 = 0, so it is reset. A stored number 1 answers 1 both times and is kept.
int UserData::ReadStoredInt(const std::string& key, int defaultValue, int min, int max) {
    Engine::IPreferenceStore& store = PlayerPrefs::Store();
    const int value = store.GetInt(key, defaultValue);
    // A value equal to the default may be the default of a key that holds
    // text: asked with another default, such a key answers that one.
    if (value == defaultValue && store.HasKey(key) && store.GetInt(key, defaultValue ^ 1) != defaultValue) {
        Engine::Log::Warning("saved \"" + key + "\" holds text, not a number; it is reset to " +
                             std::to_string(defaultValue));
        store.SetInt(key, defaultValue);
        return defaultValue;
    }
    if (value >= min && value <= max) return value;
    // With a range starting at 0, a stored -5 becomes 0. Writing it back means later reads find a
    // valid value and do not warn again.
    const int healed = std::clamp(value, min, max);
    Engine::Log::Warning("saved \"" + key + "\" holds " + std::to_string(value) + ", outside " +
                         std::to_string(min) + " to " + std::to_string(max) + "; it is set to " +
                         std::to_string(healed));
    store.SetInt(key, healed);
    return healed;
}
