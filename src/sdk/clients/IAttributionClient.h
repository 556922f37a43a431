#pragma once

#include <map>
#include <string>

namespace QuillmoorSDK {

// Who paid for an ad: a mediation platform or an ad network directly.
enum class AdRevenueNetworkType { Mediation, Network };
const char* ToString(AdRevenueNetworkType type);

// The attribution service: named events with a value map, and ad revenue.
class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void SetHost(const std::string& hostPrefix, const std::string& hostName) = 0;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
    virtual void StartAdRevenue() = 0;
    virtual void LogAdRevenue(const std::string& network, AdRevenueNetworkType type, double revenue,
                              const std::string& currency,
                              const std::map<std::string, std::string>& extra) = 0;
};

// The game-analytics service: design events.
class IGameAnalyticsClient {
public:
    virtual ~IGameAnalyticsClient() = default;
    virtual void Initialize(const std::string& gameKey, const std::string& secretKey) = 0;
    virtual void AddDesignEvent(const std::string& name) = 0;
};

}  // namespace QuillmoorSDK
