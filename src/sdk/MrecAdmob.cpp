/*
 * Owns one medium-rectangle banner view and wires its events to logging, revenue reports and the
 * resume-ad flag. LoadAdMrec creates the view on first use and reuses it for later loads, while
 * Show acts only on a view that exists. DestroyMrec is the single place that releases it, called
 * on replacement and when the component goes.
 */
#include "sdk/MrecAdmob.h"

#include "engine/core/World.h"
#include "sdk/DirectAdImpression.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKSettings.h"
#include "sdk/Utility.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/mediation/MediationManager.h"

namespace QuillmoorSDK {

void MrecAdmob::Awake() {
    // The settings overwrite whatever the fields held before, so a change must come after Awake
    // and before the view is created.
    AdsId = SDKSettings::Current().mrecAdmobUnit;
    _isDebug = SDKSettings::Current().mrecAdmobDebug;
    Engine::DontDestroyOnLoad(gameObject());
}

void MrecAdmob::OnDestroy() { DestroyMrec(); }

void MrecAdmob::LoadAdMrec() {
    QM_Utils::Log("Loading MREC ad.", LogType::Log);
    // Test devices are registered before the request, so that the load below already counts as a
    // test.
    if (_isDebug) ServiceClients::AdNetwork().SetTestDeviceIds({"SIMULATOR", Utility::HashedDeviceId()});
    if (!_bannerView) CreateBannerView();
    _bannerView->LoadAd(AdRequest{});
}

void MrecAdmob::CreateBannerView() {
    // Releases any earlier view first, so a direct call can't leave two on screen.
    DestroyMrec();
    const std::string unit = _isDebug ? SDKSettings::Current().testBannerUnit : AdsId;
    _bannerView =
        ServiceClients::AdNetwork().CreateBannerView(unit, AdSize::MediumRectangle(), AdPosition::TopCenter);
    // The view holds its own handlers; a shared pointer captured in them would keep it alive
    // forever, so they hold a weak one.
    std::weak_ptr<IBannerView> weakView = _bannerView;
    Engine::Ref<MrecAdmob> self(this);
    IBannerView& view = *_bannerView;
    view.OnBannerAdLoaded.Add([weakView] {
        if (auto v = weakView.lock())
            QM_Utils::Log("Banner view loaded an ad with response : " + v->GetResponseInfo().ToString(),
                          LogType::Log);
    });
    view.OnBannerAdLoadFailed.Add([](const AdError& error) {
        QM_Utils::Log("Banner view failed to load an ad with error : " + error.ToString(), LogType::Log);
    });
    view.OnAdPaid.Add([self, weakView](const AdValue& value) {
        MrecAdmob* mrec = self.Get();
        // Reporting needs both the component, which runs the resend coroutine, and the view, which
        // supplies the response details; if either is gone the report is skipped.
        if (auto v = weakView.lock(); mrec && v)
            DirectAdImpression::Report(*mrec, value, v->GetResponseInfo(), "Admob Mrec");
    });
    view.OnAdImpressionRecorded.Add(
        [] { QM_Utils::Log("Banner view recorded an impression.", LogType::Log); });
    view.OnAdClicked.Add([] {
        // The flag is shared across the SDK, and nothing in this class clears it.
        MediationManager::IsSkipResumeAds = true;
        QM_Utils::Log("Banner view was clicked.", LogType::Log);
    });
    view.OnAdFullScreenContentOpened.Add(
        [] { QM_Utils::Log("Banner view full screen content opened.", LogType::Log); });
    view.OnAdFullScreenContentClosed.Add(
        [] { QM_Utils::Log("Banner view full screen content closed.", LogType::Log); });
}

// Harmless to repeat: once the pointer is reset, later calls return at once.
void MrecAdmob::DestroyMrec() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView.reset();
}

void MrecAdmob::Show(bool isShow) {
    // A request made before the view exists isn't remembered, so the caller has to repeat it after
    // loading.
    if (!_bannerView) return;
    if (isShow)
        _bannerView->Show();
    else
        _bannerView->Hide();
}

}  // namespace QuillmoorSDK
