#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/clients/IRemoteConfigClient.h"

namespace QuillmoorSDK {

// Remote configuration served from a local values file: a JSON object of
// key -> number, boolean or string, the way a console would publish them.
// A fetch reads the file (after `fetchDelay` real seconds); activation makes
// the fetched values the ones GetValue answers with. A file that is missing,
// unreadable or not an object makes the fetch fail, leaving the activated
// values as they were; the reason is logged as one warning naming the file,
// repeated only when it changes. Create it with std::make_shared: pending
// answers hold it weakly.
class LocalRemoteConfigClient final : public IRemoteConfigClient,
                                      public std::enable_shared_from_this<LocalRemoteConfigClient> {
public:
    LocalRemoteConfigClient(std::string valuesFile, double fetchDelay = 0.2)
        : _file(std::move(valuesFile)), _fetchDelay(fetchDelay) {}

    void SetDefaults(const std::map<std::string, ConfigValue>& defaults) override { _defaults = defaults; }
    void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) override;
    void ActivateAsync(std::function<void(bool activated)> done) override;
    FetchInfo Info() const override { return _info; }
    ConfigValue GetValue(const std::string& key) const override;
    std::string SourceName() const override { return _file; }

    // Seconds of real time during which further fetches are refused as
    // throttled after a successful one; 0 (the default) never throttles.
    void SetMinimumFetchInterval(double seconds) { _minimumInterval = seconds; }
    void SetFile(std::string file) { _file = std::move(file); }

private:
    void CompleteFetch();

    std::string _file;
    double _fetchDelay;
    double _minimumInterval = 0.0;
    FetchInfo _info;
    bool _hasFetched = false;
    std::map<std::string, ConfigValue> _defaults;
    std::map<std::string, ConfigValue> _fetched;
    std::map<std::string, ConfigValue> _active;
    bool _fetchedPending = false;
    std::string _lastProblem;
};

}  // namespace QuillmoorSDK
