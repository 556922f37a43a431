#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/PerWorld.h"
#include "engine/core/Ref.h"
#include "sdk/QM_Event.h"
#include "sdk/QM_Singleton.h"
#include "sdk/clients/AdTypes.h"
#include "sdk/clients/IAnalyticsClient.h"
#include "sdk/clients/IAttributionClient.h"

namespace QuillmoorSDK {

class Interstitials;
class Rewarded;
class Banner;
class Mrec;

// The one entry through which the game asks for interstitial, rewarded,
// banner and MREC ads. It sets the mediation library up after consent,
// delegates each format to a sibling component on its own object, reports
// every paid impression, and keeps the flags the app-open ads read. Its
// object carries Interstitials, Rewarded, Banner and Mrec; any of them missing
// when the manager is created is added.
class MediationManager : public QM_Singleton<MediationManager> {
public:
    static inline Engine::PerWorld<QM_Event<bool>, struct AdsStateChangeTag> onAdsStateChange;
    static bool IsShowingAds() { return _isShowingAds; }
    static bool IsInitialize() { return _isInitialize; }
    // When true, the next return from the background shows no ad.
    static inline Engine::PerWorld<bool, struct SkipResumeAdsTag> IsSkipResumeAds;

    // Settings, taken from the SDK settings when the manager is created.
    std::string SDK_KEY;
    bool _isDebug = false;
    std::string INTERSTITIAL_ANDROID_ID, INTERSTITIAL_IOS_ID;
    std::string REWARDED_ANDROID_ID, REWARDED_IOS_ID;
    std::string BANNER_ANDROID_ID, BANNER_IOS_ID;
    std::string MREC_ANDROID_ID, MREC_IOS_ID;

    bool IsAdaptiveBanner() const { return _isAdaptiveBanner; }
    AdPosition BannerPosition() const { return _bannerPosition; }
    AdPosition MrectPosition() const { return _mrectPosition; }
    const std::string& INTERSTITIAL_ID() const {
        return IsIos() ? INTERSTITIAL_IOS_ID : INTERSTITIAL_ANDROID_ID;
    }
    const std::string& REWARDED_ID() const { return IsIos() ? REWARDED_IOS_ID : REWARDED_ANDROID_ID; }
    const std::string& BANNER_ID() const { return IsIos() ? BANNER_IOS_ID : BANNER_ANDROID_ID; }
    const std::string& MREC_ID() const { return IsIos() ? MREC_IOS_ID : MREC_ANDROID_ID; }

    void InitializeMediation();
    // isResume bypasses the interval; the callback, when given, says whether an ad was shown.
    void ShowInterstitials(bool isResume = false, std::function<void(bool)> callBack = nullptr);
    // callBack(true) means the reward was earned.
    void ShowRewarded(std::function<void(bool)> callBack);
    void ShowBanner(bool isEnable);
    void ShowMrec(bool isEnable);
    void RefreshBannerMrec();
    void ResetInterTimer();
    void ToggleIsShowingAds(bool isShowing);
    void LogAdRevenue(const std::string& adsNetwork, AdRevenueNetworkType networkType, double revenue,
                      const std::string& currency, const std::map<std::string, std::string>& dictionary);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void LogAdImpression(const std::vector<AnalyticsParameter>& parameters);

    Interstitials* InterstitialAds() const { return _interAd.Get(); }
    Rewarded* RewardedAds() const { return _rewardAd.Get(); }
    Banner* BannerAds() const { return _bannerAd.Get(); }
    Mrec* MrecAds() const { return _mrecAd.Get(); }
    size_t HeldImpressionCount() const { return _listTempImpressionData.size(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsIos() const;
    template <class T>
    T* FormatComponent() {
        T* format = GetComponent<T>();
        return format ? format : gameObject()->AddComponent<T>();
    }
    void InitAdsFormat();
    void OnFirebaseInitSuccess();

    static inline Engine::PerWorld<bool, struct ShowingAdsTag> _isShowingAds;
    static inline Engine::PerWorld<bool, struct MediationInitializedTag> _isInitialize;
    std::vector<std::vector<AnalyticsParameter>> _listTempImpressionData;
    Engine::Ref<Interstitials> _interAd;
    Engine::Ref<Rewarded> _rewardAd;
    Engine::Ref<Banner> _bannerAd;
    Engine::Ref<Mrec> _mrecAd;
    bool _isAdaptiveBanner = true;
    AdPosition _bannerPosition = AdPosition::BottomCenter;
    AdPosition _mrectPosition = AdPosition::Centered;
    bool _isIos = false;
    int64_t _firebaseHandler = 0;
    int64_t _initHandler = 0;
    std::vector<int64_t> _revenueHandlers;  // interstitial, rewarded, banner, MREC
};

}  // namespace QuillmoorSDK
