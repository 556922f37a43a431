/*
 * Turns analytics, attribution and game analytics calls into entries of an event log, each under a
 * channel name, with structured values dumped as JSON text. The three clients keep no events
 * themselves; they hold a shared pointer to the log they were given. Appending happens inside the
 * call, while the dependency check answers later through ServiceDispatcher.
 */
#include "sdk/clients/LocalEventClients.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/clients/ServiceDispatcher.h"

namespace QuillmoorSDK {

void LocalAnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Copied now, so a SetDependencies call made before the delay ends changes later checks but
    // not this one.
    const DependencyStatus answer = _dependencies;
    ServiceDispatcher::Post(_answerDelay, [done = std::move(done), answer] { done(answer); });
}

void LocalAnalyticsClient::LogEvent(const std::string& name) { _log->Append("analytics", name); }

void LocalAnalyticsClient::LogEvent(const std::string& name,
                                    const std::vector<AnalyticsParameter>& parameters) {
    // Parameters keep their order: a list of [name, value] pairs.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visitor stores whichever type the variant holds under the parameter's name. A repeated
    // name keeps its first place and takes the last value.
    for (auto& p : parameters) std::visit([&](auto& v) { params[p.name] = v; }, p.value);
    _log->Append("analytics", name, params.dump());
}

void LocalAttributionClient::SetHost(const std::string& hostPrefix, const std::string& hostName) {
    // The dot is added only with a prefix: "a" and "b.c" give "a.b.c", while an empty prefix gives
    // "b.c".
    _host = hostPrefix.empty() ? hostName : hostPrefix + "." + hostName;
}

void LocalAttributionClient::SendEvent(const std::string& name,
                                       const std::map<std::string, std::string>& values) {
    // The entry lists the values sorted by key, as the map holds them.
    _log->Append("attribution", name, nlohmann::json(values).dump());
}

void LocalAttributionClient::LogAdRevenue(const std::string& network, AdRevenueNetworkType type,
                                          double revenue, const std::string& currency,
                                          const std::map<std::string, std::string>& extra) {
    // An ordered object keeps the fields in the order they are set here; the keys inside "extra"
    // come sorted from their map.
    nlohmann::ordered_json params;
    params["network"] = network;
    params["network_type"] = ToString(type);
    params["revenue"] = revenue;
    params["currency"] = currency;
    params["extra"] = extra;
    _log->Append("ad_revenue", network, params.dump());
}

void LocalGameAnalyticsClient::Initialize(const std::string& gameKey, const std::string& secretKey) {
    _gameKey = gameKey;
    _secretKey = secretKey;
    _initialized = true;
}

void LocalGameAnalyticsClient::AddDesignEvent(const std::string& name) {
    // Early events are not queued, so Initialize has to run before the first event that matters.
    if (!_initialized) {
        Engine::Log::Warning("Game analytics: design event '" + name + "' before initialisation; dropped");
        return;
    }
    _log->Append("game_analytics", name);
}

}  // namespace QuillmoorSDK
