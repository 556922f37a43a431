/*
 * Loads app-open ads and shows them at launch and when the player returns to the app.
 * Initialization starts the first load, and a loaded ad shows itself if the app is in the
 * foreground and no ad has opened yet. Closing an ad, or failing to show it, loads the next one,
 * which is then kept for a later resume once an ad has been displayed. The launch ad also ends the
 * game's startup wait, through hooks. Returning to the foreground starts a short delay, after
 * which either an app-open ad or an interstitial is chosen.
 */
#include "sdk/AppOpenAdManager.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/AdMobBanner.h"
#include "sdk/DirectAdImpression.h"
#include "sdk/MrecAdmob.h"
#include "sdk/QM_Data.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKManager.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/mediation/MediationManager.h"

namespace QuillmoorSDK {

namespace {
// The hook may be unset, and then nothing is waiting to be released.
void StopWaitOpenAd() {
    if (auto& stop = QM_GameHooks::Get().StopWaitOpenAd) stop();
}
// An unset hook counts as not waiting, which makes ShowLoadedAd drop the launch ad.
bool IsWaitOpenAd() {
    auto& waiting = QM_GameHooks::Get().IsWaitOpenAd;
    return waiting && waiting();
}
}  // namespace

double AppOpenAdManager::Now() { return Engine::Time::realtimeSinceStartup(); }

void AppOpenAdManager::Awake() {
    Engine::Singleton<AppOpenAdManager>::Awake();
    const SDKSettings& settings = SDKSettings::Current();
    _testUnitId = settings.testAppOpenUnit;
    AndroidUnitID = settings.appOpen.android;
    IOSUnitID = settings.appOpen.ios;
    _isInitDone = false;
    IsCheckLoadingDone = false;
    _isFirstAOA = true;
    // The lambda holds a plain this, so the returned handle is kept for OnDestroy to remove it
    // before the object goes away.
    _appStateHandler = ServiceClients::AdNetwork().AppStateChanged().Add(
        [this](AppState state) { OnAppStateChanged(state); });
    Engine::DontDestroyOnLoad(gameObject());
    // The key is read before it is set; the other way round, no run would count as the first.
    _isFirstOpen = !SDKManager::CheckUniqueKey("IsFirstOpen");
    SDKManager::SetUniqueKey("IsFirstOpen");
    QM_Utils::Log(std::string("===> AOA Is First Open ") + (_isFirstOpen ? "True" : "False"), LogType::Log);
}

void AppOpenAdManager::OnDestroy() {
    Engine::Singleton<AppOpenAdManager>::OnDestroy();
    ServiceClients::AdNetwork().AppStateChanged().Remove(_appStateHandler);
    if (_appOpenAd) _appOpenAd->Destroy();
    _appOpenAd.reset();
}

bool AppOpenAdManager::IsAdTimeValid() const { return Now() < _expireTime; }

// The ad must exist, be showable by the network's own test, and be younger than its lifetime.
bool AppOpenAdManager::IsAdAvailable() const {
    return _appOpenAd && _appOpenAd->CanShowAd() && IsAdTimeValid();
}

void AppOpenAdManager::InItAOA() {
    QM_Utils::Log(" AOA: Initializing", LogType::Log);
    // The answer comes later, so the manager is held through a Ref and looked up again; if it has
    // been destroyed meanwhile, nothing is loaded.
    Engine::Ref<AppOpenAdManager> self(this);
    ServiceClients::AdNetwork().Initialize([self](const std::map<std::string, AdapterStatus>& adapters) {
        AppOpenAdManager* manager = self.Get();
        if (!manager) return;
        QM_Utils::Log(" AOA: Mobile ads initialized", LogType::Log);
        manager->LoadAppOpenAd();
        manager->_isInitDone = true;
        for (auto& [name, status] : adapters)
            QM_Utils::Log("Adapter: " + name + (status.initialized ? " is initialized." : " not ready."),
                          LogType::Log);
    });
}

void AppOpenAdManager::LoadAppOpenAd() {
    // The old ad is released before the request, so no ad is available until the new one arrives.
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd.reset();
    }
    QM_Utils::Log(" AOA: Loading the app open ad.", LogType::Log);
    // Falls back to the test unit when no unit id is configured.
    const std::string unit = AndroidUnitID.empty() ? _testUnitId : AndroidUnitID;
    Engine::Ref<AppOpenAdManager> self(this);
    ServiceClients::AdNetwork().LoadAppOpenAd(
        unit, AdRequest{}, [self](std::shared_ptr<IAppOpenAd> ad, std::optional<AdError> error) {
            AppOpenAdManager* manager = self.Get();
            if (!manager) return;
            if (error || !ad) {
                QM_Utils::Log(
                    "app open ad failed to load an ad with error: " + (error ? error->ToString() : "no ad"),
                    LogType::Log);
                // Without an ad there is nothing to hold the first race for, so the wait ends now
                // instead of running to its time limit.
                StopWaitOpenAd();
                return;
            }
            manager->OnAppOpenLoaded(std::move(ad));
        });
}

void AppOpenAdManager::OnAppOpenLoaded(std::shared_ptr<IAppOpenAd> ad) {
    QM_Utils::Log("!===> AOA: App open ad loaded with response : " + ad->GetResponseInfo().ToString(),
                  LogType::Log);
    // An ad loaded at second 100 is valid while Now() is below 100 + AD_LIFETIME_SECONDS. This has
    // to be set before IsAdAvailable is asked below.
    _expireTime = Now() + AD_LIFETIME_SECONDS;
    _appOpenAd = std::move(ad);
    // Needs _appOpenAd assigned already, because the handlers take their weak pointer from it, and
    // has to come before a show so that no event is missed.
    RegisterEventHandlers(*_appOpenAd);
    // Once an ad has opened, _isDisplayed keeps later loads from showing themselves; they wait for
    // a resume.
    if (_isForeground && !_isDisplayed && IsAdAvailable()) {
        if (!_isFirstAOA) {
            ShowAppOpenAdInGame();
        } else {
            // Cleared before the show, so this ad alone takes the launch path and
            // ShowAppOpenAdInGame is allowed from here on.
            _isFirstAOA = false;
            ShowAppOpenAd();
        }
    }
}

void AppOpenAdManager::ShowAppOpenAd() {
    // A first run needs both settings. With show_open_ads on and show_open_ads_first_open off, a
    // new player sees no launch ad and the wait is released at once.
    if (!QM_Data::GetBoolData("show_open_ads") ||
        (_isFirstOpen && !QM_Data::GetBoolData("show_open_ads_first_open"))) {
        StopWaitOpenAd();
        return;
    }
    ShowLoadedAd(true);
}

void AppOpenAdManager::ShowAppOpenAdInGame() {
    if (_isFirstAOA) return;
    ShowLoadedAd(false);
}

void AppOpenAdManager::ShowLoadedAd(bool isLaunch) {
    // Three outcomes: a usable ad is shown, an unexpired but unusable one is only logged, and an
    // expired one is replaced. The replacement is not shown by this call.
    if (IsAdAvailable() && IsAdTimeValid()) {
        QM_Utils::Log(" AOA: Showing app open ad.", LogType::Log);
        if (isLaunch) {
            // The game has stopped waiting, so an ad now would interrupt it. The ad stays loaded
            // and can still serve a resume.
            if (!IsWaitOpenAd()) {
                QM_Utils::Log(" AOA: Loading done, cancel AOA", LogType::Log);
                return;
            }
            // Set before Show, so that a return to the foreground caused by the ad itself does not
            // bring up another ad.
            MediationManager::IsSkipResumeAds = true;
        }
        _appOpenAd->Show();
    } else if (IsAdTimeValid()) {
        QM_Utils::Log("!===> AOA: App open ad is not ready yet.", LogType::Log);
    } else {
        LoadAppOpenAd();
    }
}

void AppOpenAdManager::RegisterEventHandlers(IAppOpenAd& ad) {
    Engine::Ref<AppOpenAdManager> self(this);
    std::weak_ptr<IAppOpenAd> weakAd = _appOpenAd;
    ad.OnAdPaid.Add([self, weakAd](const AdValue& value) {
        AppOpenAdManager* manager = self.Get();
        auto loaded = weakAd.lock();
        if (manager && loaded)
            DirectAdImpression::Report(*manager, value, loaded->GetResponseInfo(), "Open Ads");
    });
    ad.OnAdImpressionRecorded.Add(
        [] { QM_Utils::Log(" AOA: App open ad recorded an impression.", LogType::Log); });
    ad.OnAdClicked.Add([] { QM_Utils::Log(" AOA: App open ad was clicked.", LogType::Log); });
    ad.OnAdFullScreenContentOpened.Add([self] {
        QM_Utils::Log(" AOA: App open ad full screen content opened.", LogType::Log);
        if (AppOpenAdManager* manager = self.Get()) manager->_isDisplayed = true;
        MediationManager::IsSkipResumeAds = true;
    });
    ad.OnAdFullScreenContentClosed.Add([self] {
        QM_Utils::Log(" AOA: App open ad full screen content closed.", LogType::Log);
        // Called before the manager is looked up, so the game is released even if the manager no
        // longer exists.
        StopWaitOpenAd();
        AppOpenAdManager* manager = self.Get();
        if (!manager) return;
        manager->LoadAppOpenAd();
        if (QM_Data::GetBoolData("enable_countdown_resume"))
            if (MediationManager* mediation = MediationManager::Instance()) mediation->ResetInterTimer();
    });
    ad.OnAdFullScreenContentFailed.Add([self](const AdError& error) {
        QM_Utils::Log(
            "!===> AOA: App open ad failed to open full screen content with error : " + error.ToString(),
            LogType::Log);
        // If no ad has opened yet, the replacement may show itself on arrival, through the in-game
        // path when the launch attempt has been used.
        if (AppOpenAdManager* manager = self.Get()) manager->LoadAppOpenAd();
    });
}

void AppOpenAdManager::OnAppStateChanged(AppState state) {
    QM_Utils::Log(std::string(" AOA: App State changed to : ") + ToString(state), LogType::Log);
    _isForeground = state == AppState::Foreground;
    // The check is delayed, so a click or an opened ad reported within that half second still sets
    // its flag in time.
    if (_isForeground) StartCoroutine(CheckResumeAdsLater());
}

Engine::Routine AppOpenAdManager::CheckResumeAdsLater() {
    co_await Engine::WaitForSecondsRealtime(0.5f);
    CheckResumeAds();
}

void AppOpenAdManager::CheckResumeAds() {
    // Leaves the skip flag untouched, so it still applies to the next return.
    if (MediationManager::IsShowingAds()) return;
    const bool skip = MediationManager::IsSkipResumeAds;
    // Read and cleared together, before the settings are tested: one click suppresses one resume
    // check, and the flag is used up even when resume ads are off.
    MediationManager::IsSkipResumeAds = false;
    if (skip || !QM_Data::GetBoolData("resume_ads") || !SDKManager::CheckUniqueKey("IsPlayed")) return;
    // With the setting on, only an app-open ad is tried; there is no fallback to an interstitial
    // if none is ready.
    if (QM_Data::GetBoolData("resume_open_ad")) {
        ShowAppOpenAdInGame();
    } else if (MediationManager* mediation = MediationManager::Instance()) {
        mediation->ShowInterstitials(true, nullptr);
    }
}

void AppOpenAdManager::ActiveMrec(bool isShow) {
    if (MrecAdmob* mrec = _mrecAdmob.Get()) mrec->Show(isShow);
}

}  // namespace QuillmoorSDK
