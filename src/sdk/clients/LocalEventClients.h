#pragma once

#include <memory>

#include "sdk/clients/EventLog.h"
#include "sdk/clients/IAnalyticsClient.h"
#include "sdk/clients/IAttributionClient.h"

namespace QuillmoorSDK {

// Analytics that writes each event into the event log ("analytics").
class LocalAnalyticsClient final : public IAnalyticsClient {
public:
    // `dependencies` is the answer the dependency check gives after `answerDelay` real seconds.
    LocalAnalyticsClient(std::shared_ptr<EventLog> log, DependencyStatus dependencies,
                         double answerDelay = 0.1)
        : _log(std::move(log)), _dependencies(dependencies), _answerDelay(answerDelay) {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetSessionTimeoutDuration(double seconds) override { _sessionTimeout = seconds; }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    void SetDependencies(DependencyStatus status) { _dependencies = status; }
    double sessionTimeout() const { return _sessionTimeout; }

private:
    std::shared_ptr<EventLog> _log;
    DependencyStatus _dependencies;
    double _answerDelay;
    double _sessionTimeout = 1800.0;
};

// Attribution that writes events ("attribution") and ad revenue ("ad_revenue").
class LocalAttributionClient final : public IAttributionClient {
public:
    explicit LocalAttributionClient(std::shared_ptr<EventLog> log) : _log(std::move(log)) {}
    void SetHost(const std::string& hostPrefix, const std::string& hostName) override;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    void StartAdRevenue() override { _adRevenueStarted = true; }
    void LogAdRevenue(const std::string& network, AdRevenueNetworkType type, double revenue,
                      const std::string& currency, const std::map<std::string, std::string>& extra) override;

    const std::string& host() const { return _host; }
    bool adRevenueStarted() const { return _adRevenueStarted; }

private:
    std::shared_ptr<EventLog> _log;
    std::string _host;
    bool _adRevenueStarted = false;
};

// Game analytics that writes design events ("game_analytics"). The secret key
// is held for signing and never written anywhere.
class LocalGameAnalyticsClient final : public IGameAnalyticsClient {
public:
    explicit LocalGameAnalyticsClient(std::shared_ptr<EventLog> log) : _log(std::move(log)) {}
    void Initialize(const std::string& gameKey, const std::string& secretKey) override;
    void AddDesignEvent(const std::string& name) override;
    bool initialized() const { return _initialized; }

private:
    std::shared_ptr<EventLog> _log;
    std::string _gameKey;
    std::string _secretKey;
    bool _initialized = false;
};

}  // namespace QuillmoorSDK
