#pragma once

#include <functional>
#include <map>
#include <string>

namespace QuillmoorSDK {

// Where a remote value came from: nothing known (static), the in-client
// defaults, or the last activated fetch.
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One value as the remote-configuration service holds it, with its own type.
struct ConfigValue {
    enum class Kind { None, Number, Boolean, String };
    ValueSource source = ValueSource::StaticValue;
    Kind kind = Kind::None;
    double number = 0.0;
    bool boolean = false;
    std::string text;

    static ConfigValue Number(double v, ValueSource s = ValueSource::DefaultValue) {
        ConfigValue c;
        c.source = s, c.kind = Kind::Number, c.number = v;
        return c;
    }
};
const char* ToString(ConfigValue::Kind kind);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason reason = FetchFailureReason::Invalid;
    double throttledEndTime = 0.0;  // seconds since start-up
    double fetchTime = 0.0;         // seconds since start-up of the last successful fetch
};

// The remote-configuration service: fetch fresh values, activate them, read them.
class IRemoteConfigClient {
public:
    virtual ~IRemoteConfigClient() = default;
    virtual void SetDefaults(const std::map<std::string, ConfigValue>& defaults) = 0;
    // Both answer on the main thread.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) = 0;
    virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
    virtual FetchInfo Info() const = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    // Where the values come from (a file, a host), for messages.
    virtual std::string SourceName() const = 0;
};

}  // namespace QuillmoorSDK
