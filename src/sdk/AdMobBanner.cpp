/*
 * Owns one banner view of the ad network and requests ads for it. The view is created on the first
 * load and reused until it is destroyed, so the unit and screen edge chosen at creation stay with
 * it. Its events are logged, paid impressions are reported, and a click suppresses the next resume
 * ad. The settings are copied in Awake, which has to run before the first load.
 */
#include "sdk/AdMobBanner.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "sdk/DirectAdImpression.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/mediation/MediationManager.h"

namespace QuillmoorSDK {

void AdMobBanner::Awake() {
    const SDKSettings& settings = SDKSettings::Current();
    ANDROID_AD_UNIT_ID = settings.collapsibleBanner.android;
    IOS_AD_UNIT_ID = settings.collapsibleBanner.ios;
    IsDebug = settings.collapsibleBannerDebug;
    _bannerPosition = settings.collapsibleBannerAtBottom ? BANNER_POSITION::BOTTOM : BANNER_POSITION::TOP;
    Engine::DontDestroyOnLoad(gameObject());
    IsInGame = false;
}

void AdMobBanner::OnDestroy() {
    QM_Singleton<AdMobBanner>::OnDestroy();
    DestroyBannerView();
}

// Both types use the same view and differ only in the extra they send: a fresh id for NORMAL, the
// screen edge for the other.
void AdMobBanner::LoadAd(BANNER_TYPE type) {
    if (!_bannerView) CreateBannerView();
    AdRequest request;
    if (type == BANNER_TYPE::NORMAL) {
        request.extras["collapsible_request_id"] = NewGuid();
    } else {
        request.extras["collapsible"] = _bannerPosition == BANNER_POSITION::BOTTOM ? "bottom" : "top";
    }
    _bannerView->LoadAd(request);
}

// A version-4 GUID from the banner's own random stream, so that requests stay
// repeatable under the run's seed without disturbing the game's sequence.
std::string AdMobBanner::NewGuid() {
    // The draw order is part of the result: swapping the two would change the ids a given seed
    // produces.
    uint64_t hi = _guidStream.Next(), lo = _guidStream.Next();
    // Sets the version digit to 4 and, on the next line, the top two bits to binary 10. For hi
    // 0x0123456789ABCDEF the text begins 01234567-89ab-4def; for lo with all bits set it ends
    // bfff-ffffffffffff.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // Room for 32 digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

// Drops an existing view first, so at most one is held. A change to IsDebug or _bannerPosition
// reaches the view's unit or anchor only through here.
void AdMobBanner::CreateBannerView() {
    DestroyBannerView();
    _adUnitId = IsDebug ? SDKSettings::Current().testBannerUnit : ANDROID_AD_UNIT_ID;
    IAdNetworkClient& client = ServiceClients::AdNetwork();
    constexpr int kScreenWidth = 1080;  // reference canvas width, the full screen
    _bannerView = client.CreateBannerView(
        _adUnitId, client.GetAnchoredAdaptiveBannerSize(kScreenWidth),
        _bannerPosition == BANNER_POSITION::BOTTOM ? AdPosition::BottomCenter : AdPosition::TopCenter);
    ListenToAdEvents();
}

void AdMobBanner::ListenToAdEvents() {
    IBannerView& view = *_bannerView;
    // The handlers are stored in the view, so a shared pointer captured in them would make the
    // view keep itself alive. The banner is held through a Ref for events that arrive after it is
    // gone.
    std::weak_ptr<IBannerView> weakView = _bannerView;
    Engine::Ref<AdMobBanner> self(this);
    view.OnBannerAdLoaded.Add([weakView] {
        if (auto v = weakView.lock())
            QM_Utils::Log(
                "Collapsible banner view loaded an ad with response : " + v->GetResponseInfo().ToString(),
                LogType::Log);
    });
    view.OnBannerAdLoadFailed.Add([](const AdError& error) {
        QM_Utils::Log("Collapsible banner view failed to load an ad with error : " + error.ToString(),
                      LogType::Log);
    });
    view.OnAdPaid.Add([self, weakView](const AdValue& value) {
        AdMobBanner* banner = self.Get();
        auto v = weakView.lock();
        // Report runs only when both objects still exist; a missing one is logged like a failed
        // report.
        if (!banner || !v || !DirectAdImpression::Report(*banner, value, v->GetResponseInfo(), "Collapsible"))
            QM_Utils::Log("Log ad collapsible impression fail!", LogType::Log);
    });
    view.OnAdImpressionRecorded.Add(
        [] { QM_Utils::Log("Collapsible banner view recorded an impression.", LogType::Log); });
    view.OnAdClicked.Add([] {
        QM_Utils::Log("Collapsible banner view was clicked.", LogType::Log);
        // A click usually leads out of the app. The flag makes AppOpenAdManager skip its ad on the
        // next return and is cleared there.
        MediationManager::IsSkipResumeAds = true;
    });
    view.OnAdFullScreenContentOpened.Add(
        [] { QM_Utils::Log("Collapsible banner view full screen content opened.", LogType::Log); });
    view.OnAdFullScreenContentClosed.Add(
        [] { QM_Utils::Log("Collapsible banner view full screen content closed.", LogType::Log); });
}

void AdMobBanner::HideBannerView() {
    if (_bannerView) _bannerView->Hide();
}

void AdMobBanner::ActiveBannerView() {
    if (_bannerView) _bannerView->Show();
}

void AdMobBanner::DestroyBannerView() {
    // Makes repeated calls harmless, which CreateBannerView and OnDestroy rely on.
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView.reset();
}

}  // namespace QuillmoorSDK
