/*
 * Builds the local service clients and keeps one set of them per world. Start-up goes through
 * InstallLocal, which loads the settings, makes them current and stores a new set; All hands out
 * the stored set and builds one on first use when there is none.
 */
#include "sdk/clients/ServiceClients.h"

#include <filesystem>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/EventLog.h"
#include "sdk/clients/LocalConsentClient.h"
#include "sdk/clients/LocalEventClients.h"
#include "sdk/clients/LocalRemoteConfigClient.h"
#include "sdk/clients/TestAdNetwork.h"

namespace QuillmoorSDK {

namespace {
// The current world's clients.
ServiceClientSet& Installed() { return Engine::World::Current().Local<ServiceClientSet>(); }

// With folder "data", "log.db" becomes "data/log.db"; an in-memory name, an absolute path or an
// empty folder leaves the file name unchanged.
std::string Resolve(const std::string& folder, const std::string& file) {
    if (file == ":memory:" || folder.empty() || std::filesystem::path(file).is_absolute()) return file;
    return (std::filesystem::path(folder) / file).string();
}
}  // namespace

ServiceClientSet ServiceClients::MakeLocal(const SDKSettings& settings, const std::string& contentRoot,
                                           const std::string& dataDir) {
    ServiceClientSet set;
    // The empty folder is caught here because Resolve would return the bare file name, not
    // ":memory:".
    set.eventLog =
        std::make_shared<EventLog>(dataDir.empty() ? ":memory:" : Resolve(dataDir, settings.eventLogFile));
    set.analytics = std::make_shared<LocalAnalyticsClient>(
        set.eventLog, settings.analyticsDependenciesAvailable ? DependencyStatus::Available
                                                              : DependencyStatus::UnavailableOther);
    set.attribution = std::make_shared<LocalAttributionClient>(set.eventLog);
    set.gameAnalytics = std::make_shared<LocalGameAnalyticsClient>(set.eventLog);
    set.remoteConfig = std::make_shared<LocalRemoteConfigClient>(
        Resolve(contentRoot, settings.remoteValuesFile), settings.remoteFetchDelaySeconds);
    set.testAdNetwork = std::make_shared<TestAdNetwork>(settings);
    // One object serves both roles, so mediation and direct ads share a single full-screen card
    // and the same switches.
    set.mediation = set.testAdNetwork;
    set.adNetwork = set.testAdNetwork;
    set.consent = std::make_shared<LocalConsentClient>(settings.consentRegion);
    return set;
}

// Replaces the whole set without merging, so it must hold each client that will be used.
void ServiceClients::Install(ServiceClientSet clients) { Installed() = std::move(clients); }

void ServiceClients::InstallLocal(const std::string& dataDir) {
    const std::string contentRoot = Engine::Resources::ContentRoot().string();
    const SDKSettings settings = SDKSettings::Load(contentRoot, dataDir);
    SDKSettings::Set(settings);
    Install(MakeLocal(settings, contentRoot, dataDir));
}

const ServiceClientSet& ServiceClients::All() {
    ServiceClientSet& clients = Installed();
    // The analytics client alone marks a set as installed: without it, the other clients are
    // replaced too.
    if (!clients.analytics)
        clients = MakeLocal(SDKSettings::Current(), Engine::Resources::ContentRoot().string(), "");
    return clients;
}

}  // namespace QuillmoorSDK
