/*
 * Keeps the ad switch in the player prefs and answers whether ads may show. Awake seeds the
 * switch, publishes the instance and subscribes to the remote-config event; the first result, good
 * or bad, is logged and ends the subscription. CheckCondition reads the stored switch at each
 * call, so it follows a newly stored value at once.
 */
#include "sdk/CheckQC.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_Data.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKSettings.h"

namespace QuillmoorSDK {

using Engine::PlayerPrefs;

void CheckQC::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
    _instance = this;
    // The marker "remote_check_qc" keeps later starts from overwriting a value that a fetch has
    // stored.
    if (PlayerPrefs::GetInt("remote_check_qc", 0) != 1) {
        PlayerPrefs::SetInt("hien_qc", BoolToInt(_isEnableQC));
        PlayerPrefs::SetInt("remote_check_qc", 1);
    }
    _fetchHandler =
        FirebaseManager::OnRemoteConfigFetched->Add([this](bool result) { OnRemoteConfigFetched(result); });
    _isAndroidPlatform = SDKSettings::Current().platform == "android";
}

void CheckQC::OnDestroy() {
    // The handler captures this object, so it must not outlive it; an id of 0 means it is already
    // removed.
    if (_fetchHandler) FirebaseManager::OnRemoteConfigFetched->Remove(_fetchHandler);
    _fetchHandler = 0;
}

void CheckQC::OnRemoteConfigFetched(bool result) {
    FirebaseManager::OnRemoteConfigFetched->Remove(_fetchHandler);
    _fetchHandler = 0;
    QM_Utils::Log(std::string("Check QC Receive firebase result ") + (result ? "True" : "False"),
                  LogType::Log);
}

bool CheckQC::CheckCondition() const { return _isAndroidPlatform ? QM_Data::GetBoolData("hien_qc") : true; }

bool CheckQC::CheckUniqueKey(const std::string& key) { return PlayerPrefs::GetInt(key, 0) == 1; }
void CheckQC::SetUniqueKey(const std::string& key) { PlayerPrefs::SetInt(key, 1); }

}  // namespace QuillmoorSDK
