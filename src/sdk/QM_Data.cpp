/*
 * Turns a remote key into a typed value from the preference store. A read looks the key up in the
 * list held by FirebaseManager; the entry found there gives the preference name to read and the
 * default to fall back on. Integers are also held to the entry's range. The accessors at the end
 * skip the key list and use fixed preference keys.
 */
#include "sdk/QM_Data.h"

#include <algorithm>
#include <charconv>

#include "engine/prefs/PreferenceStore.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_Config.h"
#include "sdk/QM_Utils.h"

namespace QuillmoorSDK {

using Engine::PlayerPrefs;

namespace {
const RemoteConfigData* Entry(const std::string& key) {
    FirebaseManager* manager = FirebaseManager::Instance();
    const RemoteConfigData* entry = manager ? manager->GetRemoteConfigData(key) : nullptr;
    if (!entry) QM_Utils::Log("Fetching Remote Config Data Key " + key + " not found!", LogType::Warning);
    return entry;
}

// from_chars leaves the zero in place when the text does not start with a number, so "true" read
// as an integer gives 0.
int ParseDefault(const std::string& text) {
    int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);  // validated when the key list loaded
    return value;
}
}  // namespace

int QM_Data::GetIntData(const std::string& key) {
    const RemoteConfigData* entry = Entry(key);
    if (!entry) return 0;
    const int stored = PlayerPrefs::GetInt(entry->VariableName, ParseDefault(entry->DefaultValue));
    if (stored >= entry->Min && stored <= entry->Max) return stored;
    // Only a damaged store (or one written before the range) holds such a value.
    const int nearest = std::clamp(stored, entry->Min, entry->Max);
    // Entry has just got its result through the manager, so Instance is not null here. With a
    // range of 1 to 10, a stored 25 returns 10 at every read but is logged once; the store itself
    // is not corrected.
    if (FirebaseManager::Instance()->FirstOutOfRange(key))
        QM_Utils::Log("Stored remote value " + key + " is " + std::to_string(stored) + ", outside " +
                          std::to_string(entry->Min) + " to " + std::to_string(entry->Max) + "; " +
                          std::to_string(nearest) + " is used",
                      LogType::Warning);
    return nearest;
}

bool QM_Data::GetBoolData(const std::string& key) {
    const RemoteConfigData* entry = Entry(key);
    if (!entry) return false;
    const int fallback = QM_Utils::BoolToInt(QM_Utils::StringToBool(entry->DefaultValue));
    // Only a stored 1 counts as true; a stored 2 reads false.
    return PlayerPrefs::GetInt(entry->VariableName, fallback) == 1;
}

std::string QM_Data::GetStringData(const std::string& key) {
    const RemoteConfigData* entry = Entry(key);
    return entry ? PlayerPrefs::GetString(entry->VariableName, entry->DefaultValue) : std::string();
}

int QM_Data::AFInterDisplayedTime() { return PlayerPrefs::GetInt(QM_Config::AF_INTER_DISPLAYED_TIMES, 0); }
void QM_Data::SetAFInterDisplayedTime(int value) {
    PlayerPrefs::SetInt(QM_Config::AF_INTER_DISPLAYED_TIMES, value);
}

bool QM_Data::MediationEnableAd() { return PlayerPrefs::GetInt(QM_Config::MEDIATION_ENABLE_AD, 1) == 1; }
void QM_Data::SetMediationEnableAd(bool value) {
    PlayerPrefs::SetInt(QM_Config::MEDIATION_ENABLE_AD, QM_Utils::BoolToInt(value));
}

}  // namespace QuillmoorSDK
