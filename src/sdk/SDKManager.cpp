/*
 * Passes the game's events on to the analytics, attribution and design-event services, and starts
 * two of those clients from the component's life cycle. Awake sets the attribution host before
 * Start turns on ad revenue. The event methods are static and touch no member of the component;
 * the once-only marks live in the player preferences.
 */
#include "sdk/SDKManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/ServiceClients.h"

namespace QuillmoorSDK {

void SDKManager::Awake() {
    const SDKSettings& settings = SDKSettings::Current();
    ServiceClients::Attribution().SetHost(settings.attributionHostPrefix, settings.attributionHostName);
    Engine::DontDestroyOnLoad(gameObject());
}

void SDKManager::Start() {
    const SDKSettings& settings = SDKSettings::Current();
    ServiceClients::GameAnalytics().Initialize(settings.gameAnalyticsGameKey,
                                               settings.gameAnalyticsSecretKey);
    QM_Utils::Log("GameAnalytics initialized", LogType::Log);
    ServiceClients::Attribution().StartAdRevenue();
    QM_Utils::Log("AppsFlyer ad revenue initialized", LogType::Log);
}

void SDKManager::AddTrackingEvent(const std::string& name) {
    // Without a manager the event is dropped silently.
    if (FirebaseManager* manager = FirebaseManager::Instance()) manager->LogEvent(name);
}

void SDKManager::AddUniqueEvent(const std::string& name) {
    // The mark is stored before the event goes out, so a lost event is not raised again. The name
    // itself is the preference key and must not equal a key used for something else.
    if (CheckUniqueKey(name)) return;
    SetUniqueKey(name);
    AddTrackingEvent(name);
}

void SDKManager::PushAFEvent(const std::string& name) {
    ServiceClients::Attribution().SendEvent(name, {});
    QM_Utils::Log("af_sendEvent " + name, LogType::Log);
}

void SDKManager::PushAFEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    ServiceClients::Attribution().SendEvent(name, values);
}

void SDKManager::AddGADesignEvent(const std::string& name) {
    ServiceClients::GameAnalytics().AddDesignEvent(name);
}

void SDKManager::CheckFirebaseStatus() {
    if (FirebaseManager* manager = FirebaseManager::Instance()) manager->CheckState();
}

bool SDKManager::CheckUniqueKey(const std::string& key) { return Engine::PlayerPrefs::GetInt(key, 0) == 1; }
void SDKManager::SetUniqueKey(const std::string& key) { Engine::PlayerPrefs::SetInt(key, 1); }

}  // namespace QuillmoorSDK
