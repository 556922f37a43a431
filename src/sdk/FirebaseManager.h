#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/PerWorld.h"
#include "sdk/QM_Event.h"
#include "sdk/QM_RemoteConfig.h"
#include "sdk/QM_Singleton.h"
#include "sdk/clients/IAnalyticsClient.h"

namespace QuillmoorSDK {

// Starts analytics and remote configuration, fetches the remote values and
// keeps every one of them in the preference store, queues analytics events
// until the client is ready, and raises the play-time events.
class FirebaseManager : public QM_Singleton<FirebaseManager> {
public:
    enum class STATUS : int { NONE = 0, SUCCESS = 1, FAIL = 2 };

    // Raised once the key list has been loaded (the shell reads "require_connection").
    QM_Event<> OnCheckRemoteConfig;
    // Raised after initialisation succeeded (the mediated ads flush their impressions).
    static inline Engine::PerWorld<QM_Event<>, struct FirebaseInitSuccessTag> OnFirebaseInitSuccess;
    // Raised after the fetched values have been copied into the store: true
    // when they came from a successful fetch, false when the last fetch failed
    // and the stored values stayed as they were.
    static inline Engine::PerWorld<QM_Event<bool>, struct RemoteConfigFetchedTag> OnRemoteConfigFetched;

    // Set when "show_collap_ad" has been stored from a fetch.
    bool IsGetRemoteCollap = false;

    // Authored: the key list asset. Empty means "load RemoteConfig/RemoteConfigData" when starting.
    std::shared_ptr<QM_RemoteConfig> RemoteConfigAsset;

    static bool IsReady() { return _isReady; }
    STATUS FetchStatus() const { return _fetchStatus; }

    // The first entry whose name equals `key` exactly; nothing without a key list.
    const RemoteConfigData* GetRemoteConfigData(const std::string& key) const;
    const QM_RemoteConfig* RemoteConfig() const { return _remoteConfigData.get(); }
    // True the first time a key's stored value is found out of its range, so
    // that it is reported once a run, not at every read.
    bool FirstOutOfRange(const std::string& key) { return _toldOutOfRange.insert(key).second; }

    void LogEvent(const std::string& name);
    // Sent at once when ready; dropped with a warning otherwise (callers that
    // must not lose it hold it back themselves until IsReady).
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    void CheckState();
    void CheckFirebaseDependencies();
    void FetchRemoteData() { FetchDataAsync(); }
    void FetchDataAsync();

    const std::vector<std::string>& QueuedEvents() const { return _listTempEventFirebase; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitFirebase();
    void OnFetchCompleted();
    void GetRemoteConfig();
    void CopyRemoteValues(bool fromFetch);
    void StoreValue(const RemoteConfigData& entry);
    void LogSession();
    Engine::Routine SessionTimer(float seconds, std::string label);

    static inline Engine::PerWorld<bool, struct FirebaseReadyTag> _isReady;
    std::vector<std::string> _listTempEventFirebase;
    std::set<std::string> _toldTruncated;   // keys whose fraction was reported
    std::set<std::string> _toldOutOfRange;  // keys whose stored value was reported
    std::shared_ptr<QM_RemoteConfig> _remoteConfigData;
    STATUS _fetchStatus = STATUS::NONE;
    bool _hasApp = false;
    bool _sessionStarted = false;
};

}  // namespace QuillmoorSDK
