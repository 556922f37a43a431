/*
 * Declares the rewarded component, which holds at most one waiting callback and one unit id, and
 * ties its event handlers to its own lifetime by removing them on destruction.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "sdk/clients/AdTypes.h"

namespace QuillmoorSDK {

// The rewarded format: loads, retries with back-off, shows an ad and reports
// whether its reward was earned.
class Rewarded : public Engine::Component {
public:
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void ShowRewarded(std::function<void(bool)> callBack);

    bool IsInit() const { return _isInit; }
    int RetryAttempt() const { return _retryAttempt; }
    // True from a show request until its answer, and also after an ad was closed without a reward.
    bool HasPendingCallBack() const { return static_cast<bool>(_callBack); }

    void OnDestroy() override;

private:
    void OnRewardedAdLoadedEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& unit, const AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, const AdError& error, const AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& unit, const AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const AdReward& reward, const AdInfo& info);
    // Answers the waiting request and forgets it; does nothing when none is waiting.
    void CallBack(bool result);
    Engine::Routine RetryLoad(float seconds);
    void Unsubscribe();

    std::string _adUnitId;
    // Failed loads in a row, which set the next retry delay.
    int32_t _retryAttempt = 0;
    std::function<void(bool)> _callBack;
    bool _isInit = false;
    // Seven subscription ids in a fixed order, or empty when not subscribed.
    std::vector<int64_t> _handlers;
};

}  // namespace QuillmoorSDK
