#pragma once

#include <memory>
#include <string>

#include "sdk/clients/IAdNetworkClient.h"
#include "sdk/clients/IAnalyticsClient.h"
#include "sdk/clients/IAttributionClient.h"
#include "sdk/clients/IConsentClient.h"
#include "sdk/clients/IMediationClient.h"
#include "sdk/clients/IRemoteConfigClient.h"

namespace QuillmoorSDK {

class EventLog;
class TestAdNetwork;
struct SDKSettings;

// The outside services the layer talks to, one client each.
struct ServiceClientSet {
    std::shared_ptr<IAnalyticsClient> analytics;
    std::shared_ptr<IRemoteConfigClient> remoteConfig;
    std::shared_ptr<IAttributionClient> attribution;
    std::shared_ptr<IGameAnalyticsClient> gameAnalytics;
    std::shared_ptr<IMediationClient> mediation;
    std::shared_ptr<IAdNetworkClient> adNetwork;
    std::shared_ptr<IConsentClient> consent;
    // Set for the local clients, so tools and tests can inspect them.
    std::shared_ptr<EventLog> eventLog;
    std::shared_ptr<TestAdNetwork> testAdNetwork;
};

// Where the service managers find their clients: the current world's. Nothing
// installed means the local clients built from the world's settings, with an
// in-memory event log.
class ServiceClients {
public:
    static void Install(ServiceClientSet clients);
    // The local clients: event log in `dataDir` (or in memory), values file
    // from the settings (relative to `contentRoot`), the test ad network and
    // the local consent client.
    static ServiceClientSet MakeLocal(const SDKSettings& settings, const std::string& contentRoot,
                                      const std::string& dataDir);
    // What the app does at start-up: reads the settings (content/sdk/config.json
    // and the data folder's sdk_config.json), makes them current and installs
    // the local clients with the event log in `dataDir` (in memory when empty).
    static void InstallLocal(const std::string& dataDir);

    static const ServiceClientSet& All();
    static IAnalyticsClient& Analytics() { return *All().analytics; }
    static IRemoteConfigClient& RemoteConfig() { return *All().remoteConfig; }
    static IAttributionClient& Attribution() { return *All().attribution; }
    static IGameAnalyticsClient& GameAnalytics() { return *All().gameAnalytics; }
    static IMediationClient& Mediation() { return *All().mediation; }
    static IAdNetworkClient& AdNetwork() { return *All().adNetwork; }
    static IConsentClient& Consent() { return *All().consent; }
};

}  // namespace QuillmoorSDK
