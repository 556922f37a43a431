/*
 * Brings up analytics and remote config, and copies fetched values into the player prefs, where
 * the rest of the game reads them. Start checks the dependencies; on success the client is marked
 * ready, queued events go out, the session timers start and a fetch begins. When the fetch ends,
 * the values are fetched and activated once more, stored key by key and announced through
 * OnRemoteConfigFetched. Callbacks hold a Ref to the manager and do nothing once it is gone.
 */
#include "sdk/FirebaseManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/AppOpenAdManager.h"
#include "sdk/QM_Data.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKManager.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/ServiceClients.h"

namespace QuillmoorSDK {

using Engine::PlayerPrefs;

namespace {
// Three decimals for log lines: 1.5 becomes "1.500".
std::string FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// A fetched number as its sender wrote it: 2.5, -30, 1e+30.
std::string FormatValue(double value) {
    char buffer[64];
    // Fifteen significant digits hide binary rounding, so 0.1 prints as 0.1 and not with a tail of
    // stray digits.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}
}  // namespace

void FirebaseManager::Awake() {
    // It serves the whole run: one created on demand by an early read must
    // not go with the scene it was created in.
    Engine::DontDestroyOnLoad(gameObject());
    // The key list is read as soon as the manager exists, so that remote reads
    // made by other components' creation hooks already see its defaults.
    if (!_remoteConfigData)
        _remoteConfigData = RemoteConfigAsset ? RemoteConfigAsset : QM_RemoteConfig::Load();
}

void FirebaseManager::Start() {
    _isReady = false;
    // An asset assigned after Awake still wins over the list that Awake loaded.
    if (RemoteConfigAsset) _remoteConfigData = RemoteConfigAsset;
    if (!_remoteConfigData) {
        QM_Utils::Log("Remote Config not set", LogType::Warning);
    } else {
        QM_Utils::Log("Remote Config setup success", LogType::Log);
        OnCheckRemoteConfig.Invoke();
    }
    CheckFirebaseDependencies();
    IsGetRemoteCollap = false;
}

void FirebaseManager::OnDestroy() {
    QM_Singleton<FirebaseManager>::OnDestroy();
    _isReady = false;
}

const RemoteConfigData* FirebaseManager::GetRemoteConfigData(const std::string& key) const {
    return _remoteConfigData ? _remoteConfigData->Find(key) : nullptr;
}

void FirebaseManager::CheckFirebaseDependencies() {
    _fetchStatus = STATUS::NONE;
    // The answer may come after the manager is destroyed; the Ref then yields null, where a
    // captured this would dangle.
    Engine::Ref<FirebaseManager> self(this);
    ServiceClients::Analytics().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        FirebaseManager* manager = self.Get();
        if (!manager) return;
        // Without the dependencies the client stays not ready: plain events keep queuing and no
        // fetch starts.
        if (status != DependencyStatus::Available) {
            QM_Utils::Log(std::string("Could not resolve all Firebase dependencies: ") + ToString(status),
                          LogType::Warning);
            return;
        }
        manager->_hasApp = true;
        manager->InitFirebase();
        manager->LogSession();
        // Raised last, so listeners find the client ready and the queued events already handed on.
        OnFirebaseInitSuccess->Invoke();
    });
}

void FirebaseManager::InitFirebase() {
    // Set before the queue is replayed, since LogEvent would put the events back in the queue
    // while this is false.
    _isReady = true;
    // Events raised before the client was ready go out now, in their order.
    std::vector<std::string> queued;
    // The swap empties the member first, so an event queued during the loop cannot invalidate the
    // list being walked.
    queued.swap(_listTempEventFirebase);
    for (auto& name : queued) SDKManager::AddTrackingEvent(name);
    ServiceClients::RemoteConfig().SetDefaults({{"draw_theme", ConfigValue::Number(1)}});
    ServiceClients::Analytics().SetSessionTimeoutDuration(
        SDKSettings::Current().analyticsSessionTimeoutMinutes * 60.0);
    FetchDataAsync();
}

void FirebaseManager::FetchDataAsync() {
    QM_Utils::Log("Fetching data...", LogType::Log);
    Engine::Ref<FirebaseManager> self(this);
    ServiceClients::RemoteConfig().FetchAsync(0.0, [self] {
        if (FirebaseManager* manager = self.Get()) manager->OnFetchCompleted();
    });
}

// Sorts out how the fetch ended. A failed or pending fetch still goes on to GetRemoteConfig, so
// values the client already holds are copied and listeners are told; pending leaves the fetch
// status as it was.
void FirebaseManager::OnFetchCompleted() {
    IRemoteConfigClient& client = ServiceClients::RemoteConfig();
    const FetchInfo info = client.Info();
    switch (info.status) {
        case LastFetchStatus::Pending:
            QM_Utils::Log("Latest Fetch call still pending.", LogType::Log);
            break;
        case LastFetchStatus::Failure:
            _fetchStatus = STATUS::FAIL;
            if (info.reason == FetchFailureReason::Throttled)
                QM_Utils::Log("Fetch throttled until " + FormatNumber(info.throttledEndTime), LogType::Log);
            else if (info.reason == FetchFailureReason::Error)
                QM_Utils::Log("Fetch failed for unknown reason", LogType::Log);
            break;
        case LastFetchStatus::Success: {
            Engine::Ref<FirebaseManager> self(this);
            // The status becomes SUCCESS only once the fetched values are activated, and the copy
            // is started from this callback for the same reason.
            client.ActivateAsync([self, fetchTime = info.fetchTime](bool) {
                FirebaseManager* manager = self.Get();
                if (!manager) return;
                manager->_fetchStatus = STATUS::SUCCESS;
                QM_Utils::Log(
                    "Remote data loaded and ready (last fetch time " + FormatNumber(fetchTime) + ").",
                    LogType::Log);
                manager->GetRemoteConfig();
            });
            // Returning skips the call below, which would otherwise start a second copy beside the
            // one from the callback.
            return;
        }
    }
    GetRemoteConfig();
}

// Fetches and activates again, whatever the first fetch gave, and then copies the values. The flag
// passed on reports the status of the first fetch, read when the activation ends; this second
// round does not change it.
void FirebaseManager::GetRemoteConfig() {
    QM_Utils::Log("==========> Get Remote Config", LogType::Log);
    Engine::Ref<FirebaseManager> self(this);
    ServiceClients::RemoteConfig().FetchAsync(0.0, [self] {
        if (!self) return;
        ServiceClients::RemoteConfig().ActivateAsync([self](bool) {
            if (FirebaseManager* manager = self.Get())
                manager->CopyRemoteValues(manager->_fetchStatus == STATUS::SUCCESS);
        });
    });
}

// Stores the listed keys first and raises the event afterwards, so a listener reads the new values
// from the prefs. Without a key list nothing is stored and the event is not raised.
void FirebaseManager::CopyRemoteValues(bool fromFetch) {
    if (!_remoteConfigData) {
        QM_Utils::Log("Remote Config not set", LogType::Warning);
        return;
    }
    for (const RemoteConfigData& entry : _remoteConfigData->Data()) StoreValue(entry);
    OnRemoteConfigFetched->Invoke(fromFetch);
}

// Stores one fetched value under its key. Only a value the service actually
// holds is stored, and only when its type fits the key: a key the values do
// not name, or a value of the wrong type, leaves the stored value (or the
// default) in force with one warning naming the values and the key.
void FirebaseManager::StoreValue(const RemoteConfigData& entry) {
    IRemoteConfigClient& client = ServiceClients::RemoteConfig();
    const ConfigValue value = client.GetValue(entry.VariableName);
    // Defaults are skipped too: the "draw_theme" default set in InitFirebase never reaches the
    // prefs through here.
    if (value.source != ValueSource::RemoteValue) return;
    const std::string& name = entry.VariableName;
    // Returns nothing, so "return mistyped(...)" logs the warning and leaves StoreValue in one
    // statement.
    auto mistyped = [&](const char* expected) {
        QM_Utils::Log("Remote values " + client.SourceName() + ": key " + name + " holds " +
                          ToString(value.kind) + ", expected " + expected + "; the stored value stays",
                      LogType::Warning);
    };
    switch (entry.Type) {
        case RemoteConfigData::DATA_TYPE::NUMBER: {
            if (value.kind != ConfigValue::Kind::Number) return mistyped("a number");
            // Numbers are stored whole, truncated towards zero.
            const double truncated = std::trunc(value.number);
            // The range is tested after truncation: with a maximum of 10, 10.9 passes as 10 and 11
            // is refused. The negated form also refuses NaN, for which both comparisons are false.
            // The test must come before the cast below, as converting a double that does not fit
            // an int32_t is undefined.
            if (!(truncated >= entry.Min && truncated <= entry.Max)) {
                QM_Utils::Log("Remote values " + client.SourceName() + ": key " + name + " holds " +
                                  FormatValue(value.number) + ", outside " + std::to_string(entry.Min) +
                                  " to " + std::to_string(entry.Max) + "; the stored value stays",
                              LogType::Warning);
                return;
            }
            // Insert reports true only the first time, so each key is warned about once per
            // manager, however many fetches follow. Whole numbers never enter the set, because the
            // first test fails for them.
            if (truncated != value.number && _toldTruncated.insert(name).second)
                QM_Utils::Log("Remote values " + client.SourceName() + ": key " + name + " holds " +
                                  FormatValue(value.number) + ", stored as the whole number " +
                                  FormatValue(truncated + 0.0),  // no "-0"
                              LogType::Warning);
            PlayerPrefs::SetInt(name, static_cast<int32_t>(truncated));
            // The logged value is read back through QM_Data, so the line shows what readers will
            // get and not what was sent.
            QM_Utils::Log("Remote Config fetch success! variable: " + name +
                              ", value: " + std::to_string(QM_Data::GetIntData(name)) + ", type Number",
                          LogType::Log);
            break;
        }
        case RemoteConfigData::DATA_TYPE::BOOLEAN: {
            if (value.kind != ConfigValue::Kind::Boolean) return mistyped("a boolean");
            PlayerPrefs::SetInt(name, QM_Utils::BoolToInt(value.boolean));
            QM_Utils::Log("Remote Config fetch success! variable: " + name + ", value: " +
                              (QM_Data::GetBoolData(name) ? "True" : "False") + ", type Boolean",
                          LogType::Log);
            // This key also marks its arrival, whether its value is true or false.
            if (name == "show_collap_ad") {
                IsGetRemoteCollap = true;
                if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->CheckShowCollapBanner();
            }
            // Only true acts, at once; a fetched false is stored but does not hide a text already
            // shown. The hook may be unset.
            if (name == "enable_version_text" && value.boolean) {
                if (auto& show = QM_GameHooks::Get().ShowVersionText) show(true);
            }
            break;
        }
        case RemoteConfigData::DATA_TYPE::STRING:
            if (value.kind != ConfigValue::Kind::String) return mistyped("a string");
            PlayerPrefs::SetString(name, value.text);
            QM_Utils::Log("Remote Config fetch success! variable: " + name +
                              ", value: " + QM_Data::GetStringData(name) + ", type String",
                          LogType::Log);
            break;
    }
}

// Logs the state and retries only after a failed fetch: a ready client just fetches again,
// otherwise the start-up check is run from the beginning. With a status of NONE or SUCCESS it only
// logs.
void FirebaseManager::CheckState() {
    QM_Utils::Log(std::string("Firebase state: ready ") + (_isReady ? "True" : "False") + ", fetch status " +
                      std::to_string(static_cast<int>(_fetchStatus)),
                  LogType::Log);
    if (_isReady && _fetchStatus == STATUS::FAIL)
        FetchDataAsync();
    else if (!_isReady && _fetchStatus == STATUS::FAIL)
        CheckFirebaseDependencies();
}

// Events raised too early are kept by name and replayed in order by InitFirebase.
void FirebaseManager::LogEvent(const std::string& name) {
    if (!_isReady) {
        _listTempEventFirebase.push_back(name);
        return;
    }
    ServiceClients::Analytics().LogEvent(name);
    QM_Utils::Log("Log event: " + name, LogType::Log);
}

// Unlike the overload above, this one does not queue, as the waiting list holds names only. A
// caller that must not lose the event has to send it again itself.
void FirebaseManager::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!_isReady) {
        QM_Utils::Log("Analytics not ready; event " + name + " dropped", LogType::Warning);
        return;
    }
    ServiceClients::Analytics().LogEvent(name, parameters);
}

void FirebaseManager::LogSession() {
    // The dependency check can succeed more than once, and a second set of timers would report
    // each session mark twice.
    if (_sessionStarted) return;
    _sessionStarted = true;
    static const std::pair<int, const char*> kTimers[] = {{2, "2m"},   {5, "5m"},   {10, "10m"},
                                                          {15, "15m"}, {20, "20m"}, {30, "30m"}};
    // The timers run side by side from the same start, not one after another: the 5 minute one
    // waits 300 seconds in all, not 300 after the 2 minute one.
    for (auto& [minutes, label] : kTimers) StartCoroutine(SessionTimer(minutes * 60.0f, label));
}

// The label is taken by value so that it lives in the coroutine's frame. A reference would point
// to the caller's temporary string, which is gone long before the wait ends.
Engine::Routine FirebaseManager::SessionTimer(float seconds, std::string label) {
    co_await Engine::WaitForSeconds(seconds);
    SDKManager::AddTrackingEvent("session_" + label);
}

}  // namespace QuillmoorSDK
