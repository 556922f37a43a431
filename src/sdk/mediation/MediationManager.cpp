/*
 * Sets up mediated ads in stages and passes the game's ad calls on to the four format components.
 * Awake copies the settings and finds or adds the components, Start subscribes to the revenue and
 * Firebase events, and InitializeMediation must then be called to start the library, whose
 * completion event sets up the formats. Each paid impression is reported both to analytics and to
 * attribution; the analytics entries wait in a list until Firebase is ready. OnDestroy takes the
 * subscriptions back, because their handlers hold a bare pointer to the manager.
 */
#include "sdk/mediation/MediationManager.h"

#include <sstream>

#include "engine/core/World.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_Data.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/Interstitials.h"
#include "sdk/mediation/Mrec.h"
#include "sdk/mediation/Rewarded.h"

namespace QuillmoorSDK {

// Settings are copied before the format components are looked up or added, so a component created
// here can already read its ad unit id through the manager.
void MediationManager::Awake() {
    const SDKSettings& s = SDKSettings::Current();
    SDK_KEY = s.mediationSdkKey;
    _isDebug = s.mediationDebug;
    INTERSTITIAL_ANDROID_ID = s.interstitial.android, INTERSTITIAL_IOS_ID = s.interstitial.ios;
    REWARDED_ANDROID_ID = s.rewarded.android, REWARDED_IOS_ID = s.rewarded.ios;
    BANNER_ANDROID_ID = s.banner.android, BANNER_IOS_ID = s.banner.ios;
    MREC_ANDROID_ID = s.mrec.android, MREC_IOS_ID = s.mrec.ios;
    // Only the exact text "ios" selects the iOS unit ids; any other platform value selects the
    // Android ones.
    _isIos = s.platform == "ios";

    // A run starts with no ad up and nothing set up.
    _isShowingAds = false;
    _isInitialize = false;
    // The formats sit beside the manager; a manager created on demand brings its own.
    _interAd = FormatComponent<Interstitials>();
    _rewardAd = FormatComponent<Rewarded>();
    _bannerAd = FormatComponent<Banner>();
    _mrecAd = FormatComponent<Mrec>();
    Engine::DontDestroyOnLoad(gameObject());
}

void MediationManager::Start() {
    IsSkipResumeAds = true;
    _firebaseHandler = FirebaseManager::OnFirebaseInitSuccess->Add([this] { OnFirebaseInitSuccess(); });
    IMediationClient& client = ServiceClients::Mediation();
    auto handler = [this](const std::string& unit, const AdInfo& info) { OnAdRevenuePaidEvent(unit, info); };
    // OnDestroy removes these handles by index, so the order here and there must stay the same.
    _revenueHandlers = {client.Interstitial.OnAdRevenuePaid.Add(handler),
                        client.Rewarded.OnAdRevenuePaid.Add(handler),
                        client.Banner.OnAdRevenuePaid.Add(handler), client.MRec.OnAdRevenuePaid.Add(handler)};
}

void MediationManager::OnDestroy() {
    QM_Singleton<MediationManager>::OnDestroy();
    FirebaseManager::OnFirebaseInitSuccess->Remove(_firebaseHandler);
    // The list is still empty when the manager is destroyed before Start has run, and then there
    // is nothing to remove.
    if (_revenueHandlers.size() == 4) {
        IMediationClient& client = ServiceClients::Mediation();
        client.Interstitial.OnAdRevenuePaid.Remove(_revenueHandlers[0]);
        client.Rewarded.OnAdRevenuePaid.Remove(_revenueHandlers[1]);
        client.Banner.OnAdRevenuePaid.Remove(_revenueHandlers[2]);
        client.MRec.OnAdRevenuePaid.Remove(_revenueHandlers[3]);
    }
    if (_initHandler) ServiceClients::Mediation().OnSdkInitialized.Remove(_initHandler);
}

bool MediationManager::IsIos() const { return _isIos; }

void MediationManager::InitializeMediation() {
    QM_Utils::Log("InitializeMediation", LogType::Log);
    IMediationClient& client = ServiceClients::Mediation();
    // A nonzero handle means the subscription exists, so a second call does not add another one
    // and set the formats up twice. It is added before InitializeSdk, so a completion reported
    // during that call is not missed.
    if (!_initHandler)
        _initHandler = client.OnSdkInitialized.Add([this] {
            InitAdsFormat();
            if (_isDebug) ServiceClients::Mediation().ShowMediationDebugger();
        });
    client.SetSdkKey(SDK_KEY);
    client.SetHasUserConsent(true);
    client.SetDoNotSell(false);
    client.SetUserId("USER_ID");
    client.InitializeSdk();
}

// Rewarded ads are set up whatever the ad switch says; the other three formats need it on. With it
// off, IsInitialize() stays false.
void MediationManager::InitAdsFormat() {
    if (_rewardAd) _rewardAd->InitializeRewardedAds();
    if (!QM_Data::MediationEnableAd()) return;
    if (_interAd) _interAd->InitializeInterstitialAds();
    if (_bannerAd) _bannerAd->InitializeBannerAds(_isAdaptiveBanner, _bannerPosition);
    if (_mrecAd) _mrecAd->InitializeMRecAds(_mrectPosition);
    _isInitialize = true;
}

void MediationManager::ShowInterstitials(bool isResume, std::function<void(bool)> callBack) {
    if (_interAd) _interAd->ShowInterstitial(isResume, std::move(callBack));
}

void MediationManager::ShowRewarded(std::function<void(bool)> callBack) {
    if (_rewardAd) _rewardAd->ShowRewarded(std::move(callBack));
}

void MediationManager::ShowBanner(bool isEnable) {
    if (_bannerAd) _bannerAd->ShowBanner(isEnable);
}

void MediationManager::ShowMrec(bool isEnable) {
    auto& coinPanel = QM_GameHooks::Get().ShowCoinPanel;
    // Hiding does not look at the show_mrec flag, so an MREC that is up can still be taken down
    // after the flag goes off.
    if (!isEnable) {
        if (_mrecAd) _mrecAd->ShowMrec(false);
        if (coinPanel) coinPanel(true);
        return;
    }
    // Checked before the coin panel is touched: with the flag off no MREC appears, so the panel
    // must stay visible.
    if (!QM_Data::GetBoolData("show_mrec")) return;
    if (coinPanel) coinPanel(false);
    if (_mrecAd) _mrecAd->ShowMrec(true);
}

void MediationManager::RefreshBannerMrec() {
    if (_bannerAd) _bannerAd->ManualRefresh();
    if (_mrecAd) _mrecAd->ManualRefresh();
}

void MediationManager::ResetInterTimer() {
    if (_interAd) _interAd->ResetTimer();
}

void MediationManager::ToggleIsShowingAds(bool isShowing) {
    if (isShowing == _isShowingAds) return;
    // Stored before the event is raised, so a listener that reads IsShowingAds() already sees the
    // new state.
    _isShowingAds = isShowing;
    if (!onAdsStateChange->Empty()) onAdsStateChange->Invoke(isShowing);
}

void MediationManager::LogAdRevenue(const std::string& adsNetwork, AdRevenueNetworkType networkType,
                                    double revenue, const std::string& currency,
                                    const std::map<std::string, std::string>& dictionary) {
    ServiceClients::Attribution().LogAdRevenue(adsNetwork, networkType, revenue, currency, dictionary);
    // The map is walked in key order, so ad_unit "u1" and ad_type "BANNER" are logged as {ad_type:
    // BANNER, ad_unit: u1}.
    std::ostringstream text;
    text << "{";
    bool first = true;
    for (auto& [k, v] : dictionary) {
        text << (first ? "" : ", ") << k << ": " << v;
        first = false;
    }
    text << "}";
    std::ostringstream line;
    line << "==> Log ads revenue: NetworkName: " << adsNetwork << " - NetworkType: " << ToString(networkType)
         << " - Revenue: " << revenue << " - Currency: " << currency << " - Dictionary: " << text.str();
    QM_Utils::Log(line.str(), LogType::Log);
}

void MediationManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    LogAdImpression({{"ad_platform", std::string("AppLovin")},
                     {"ad_source", adInfo.networkName},
                     {"ad_unit_name", adUnitId},
                     {"ad_format", adInfo.adFormat},
                     {"value", adInfo.revenue},
                     {"currency", std::string("USD")}});
    LogAdRevenue(adInfo.networkName, AdRevenueNetworkType::Mediation, adInfo.revenue, "USD",
                 {{"ad_unit", adUnitId}, {"ad_type", adInfo.adFormat}, {"placement", adInfo.placement}});
}

void MediationManager::LogAdImpression(const std::vector<AnalyticsParameter>& parameters) {
    FirebaseManager* firebase = FirebaseManager::IsReady() ? FirebaseManager::Instance() : nullptr;
    if (!firebase) {
        _listTempImpressionData.push_back(parameters);
        return;
    }
    firebase->LogEvent("ad_impression", parameters);
}

void MediationManager::OnFirebaseInitSuccess() {
    // The list is emptied by the swap before anything is sent again. LogAdImpression appends to
    // the member list if Firebase is still not ready, which would invalidate a loop running over
    // that same list.
    std::vector<std::vector<AnalyticsParameter>> held;
    held.swap(_listTempImpressionData);
    for (auto& parameters : held) LogAdImpression(parameters);
}

}  // namespace QuillmoorSDK
