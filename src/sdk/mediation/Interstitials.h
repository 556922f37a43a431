/*
 * Declares the component that MediationManager initializes and asks for interstitials, with
 * private handlers through which the client's ad events carry a request to its end.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "sdk/clients/AdTypes.h"

namespace QuillmoorSDK {

// The interstitial format: loads, retries with back-off, keeps the time
// since the last interstitial and shows one behind the splash.
class Interstitials : public Engine::Component {
public:
    void InitializeInterstitialAds();
    void LoadInterstitial();
    // callBack gets true once the ad is closed, false when none was ready or display failed;
    // isResume skips the interval check.
    void ShowInterstitial(bool isResume, std::function<void(bool)> callBack);
    void ResetTimer() { _timeInter = 0.0f; }

    bool IsInit() const { return _isInit; }
    float TimeInter() const { return _timeInter; }
    int RetryAttempt() const { return _retryAttempt; }

    void Update() override;
    void OnDestroy() override;

private:
    void OnInterstitialLoadedEvent(const std::string& unit, const AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& unit, const AdError& error);
    void OnInterstitialDisplayedEvent(const std::string& unit, const AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& unit, const AdError& error,
                                              const AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& unit, const AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& unit, const AdInfo& info);
    void OnSplashCovered();
    void CallBack(bool result);
    Engine::Routine RetryLoad(float seconds);
    Engine::Routine ShowAfterCover();
    void Unsubscribe();

    std::string _adUnitId;
    // Load failures in a row; a successful load sets it back to 0.
    int32_t _retryAttempt = 0;
    // Seconds counted while _isInit is true; ResetTimer and a closed ad set it back to 0.
    float _timeInter = 0.0f;
    std::function<void(bool)> _callBack;
    bool _isInit = false;
    // Ids in subscription order; Unsubscribe acts only when there are exactly six.
    std::vector<int64_t> _handlers;
};

}  // namespace QuillmoorSDK
