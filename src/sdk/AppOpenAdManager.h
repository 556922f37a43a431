#pragma once

#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "sdk/clients/IAdNetworkClient.h"

namespace QuillmoorSDK {

class MrecAdmob;
class AdMobBanner;

// App-open ads straight from the ad network: the launch ad that ends the
// shell's open-ad wait, and what to show when the player comes back to the
// game from the background (an app-open ad or a resume interstitial).
class AppOpenAdManager : public Engine::Singleton<AppOpenAdManager> {
public:
    static constexpr double AD_LIFETIME_SECONDS = 4.0 * 3600.0;

    // Settings, taken from the SDK settings when the manager is created.
    std::string AndroidUnitID;
    std::string IOSUnitID;
    // Authored references.
    Engine::Ref<MrecAdmob> _mrecAdmob;
    Engine::Ref<AdMobBanner> _admobBanner;
    bool _isShowingMrec = false;
    // Set by the race director each time it loads a level.
    bool IsCheckLoadingDone = false;

    bool IsAdTimeValid() const;
    bool IsAdAvailable() const;
    bool IsDisplayed() const { return _isDisplayed; }
    bool IsFirstOpen() const { return _isFirstOpen; }
    bool IsFirstAOA() const { return _isFirstAOA; }
    bool IsInitDone() const { return _isInitDone; }

    void InItAOA();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void ShowAppOpenAdInGame();
    void ActiveMrec(bool isShow);
    void CheckShowCollapBanner() {}
    void ActiveBannerCollap(bool) {}

    void Awake() override;
    void OnDestroy() override;

private:
    void OnAppOpenLoaded(std::shared_ptr<IAppOpenAd> ad);
    void RegisterEventHandlers(IAppOpenAd& ad);
    void OnAppStateChanged(AppState state);
    Engine::Routine CheckResumeAdsLater();
    void CheckResumeAds();
    void ShowLoadedAd(bool isLaunch);
    static double Now();

    std::string _testUnitId;
    double _expireTime = -1.0;  // seconds since start-up
    std::shared_ptr<IAppOpenAd> _appOpenAd;
    bool _isDisplayed = false;
    bool _isForeground = false;
    bool _isFirstOpen = false;
    bool _isInitDone = false;
    bool _isFirstAOA = true;
    int64_t _appStateHandler = 0;
};

}  // namespace QuillmoorSDK
