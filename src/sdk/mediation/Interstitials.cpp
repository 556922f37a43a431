/*
 * Keeps an interstitial loaded for one ad unit and shows it on request. Initialization subscribes
 * to the mediation client's events and starts the first load; after that a closed or undisplayable
 * ad starts the next load, and a failed load starts a delayed retry. A show request passes the
 * interval and readiness checks, marks ads as showing on the manager, covers the screen and then
 * asks the client to show. The hidden or display-failed event completes it through the stored
 * callback and clears the manager's mark.
 */
#include "sdk/mediation/Interstitials.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "sdk/QM_Config.h"
#include "sdk/QM_Data.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKManager.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/mediation/MediationManager.h"

namespace QuillmoorSDK {

void Interstitials::InitializeInterstitialAds() {
    MediationManager* manager = GetComponent<MediationManager>();
    _adUnitId = manager ? manager->INTERSTITIAL_ID() : std::string();
    if (_adUnitId.empty()) {
        QM_Utils::Log("InterstitialAds key empty, Aborting", LogType::Warning);
        _isInit = false;
        return;
    }
    // Initialization can run again; subscribing only once keeps an event from being handled twice,
    // while the load below is requested every time.
    if (_handlers.empty()) {
        FullscreenAdEvents& events = ServiceClients::Mediation().Interstitial;
        using namespace std::placeholders;
        _handlers = {
            events.OnAdLoaded.Add(std::bind(&Interstitials::OnInterstitialLoadedEvent, this, _1, _2)),
            events.OnAdLoadFailed.Add(std::bind(&Interstitials::OnInterstitialLoadFailedEvent, this, _1, _2)),
            events.OnAdDisplayed.Add(std::bind(&Interstitials::OnInterstitialDisplayedEvent, this, _1, _2)),
            events.OnAdDisplayFailed.Add(
                std::bind(&Interstitials::OnInterstitialAdFailedToDisplayEvent, this, _1, _2, _3)),
            events.OnAdClicked.Add(std::bind(&Interstitials::OnInterstitialClickedEvent, this, _1, _2)),
            events.OnAdHidden.Add(std::bind(&Interstitials::OnInterstitialHiddenEvent, this, _1, _2)),
        };
    }
    QM_Utils::Log("Initialize InterstitialAds", LogType::Log);
    _isInit = true;
    LoadInterstitial();
}

void Interstitials::OnDestroy() { Unsubscribe(); }

void Interstitials::Unsubscribe() {
    // Ids are matched to events by the order they were added in. After clear() the size is 0, so a
    // second call does nothing.
    if (_handlers.size() != 6) return;
    FullscreenAdEvents& events = ServiceClients::Mediation().Interstitial;
    events.OnAdLoaded.Remove(_handlers[0]);
    events.OnAdLoadFailed.Remove(_handlers[1]);
    events.OnAdDisplayed.Remove(_handlers[2]);
    events.OnAdDisplayFailed.Remove(_handlers[3]);
    events.OnAdClicked.Remove(_handlers[4]);
    events.OnAdHidden.Remove(_handlers[5]);
    _handlers.clear();
}

void Interstitials::LoadInterstitial() { ServiceClients::Mediation().LoadInterstitial(_adUnitId); }

void Interstitials::Update() {
    if (_isInit) _timeInter += Engine::Time::deltaTime();
}

void Interstitials::ShowInterstitial(bool isResume, std::function<void(bool)> callBack) {
    if (!_isInit) return;
    const int interval = QM_Data::GetIntData(QM_Config::FIREBASE_ADS_INTER_TIME);
    // A resume request skips this check. With an interval of 30 and 12.5 seconds counted, it logs
    // 17.5 sec left and stops.
    if (_timeInter < static_cast<float>(interval) && !isResume) {
        char left[32];
        std::snprintf(left, sizeof left, "%g", static_cast<double>(interval - _timeInter));
        QM_Utils::Log(std::string("Interstitial threshold not reacherd ") + left + " sec left", LogType::Log);
        return;
    }
    // Sent before the readiness check, so it also counts requests that find no ad loaded.
    SDKManager::PushAFEvent(QM_Config::AF_INTER_ELIGIBLE);
    _callBack = std::move(callBack);
    // No load is started here; the hidden, display-failed and retry paths already request the next
    // one.
    if (!ServiceClients::Mediation().IsInterstitialReady(_adUnitId)) {
        CallBack(false);
        QM_Utils::Log("Interstitial Ad not ready", LogType::Log);
        return;
    }
    if (MediationManager* manager = GetComponent<MediationManager>()) manager->ToggleIsShowingAds(true);
    Engine::Ref<Interstitials> self(this);
    // The splash may call back later, so the component is fetched through the Ref and the step is
    // skipped when that gives null.
    auto covered = [self] {
        if (Interstitials* inter = self.Get()) inter->OnSplashCovered();
    };
    if (auto& showSplash = QM_GameHooks::Get().ShowSplash)
        showSplash(true, covered, 0.5f);
    else
        covered();
}

void Interstitials::OnSplashCovered() {
    // The ad takes the app's focus; the flag keeps the return from it from bringing up a resume
    // ad.
    MediationManager::IsSkipResumeAds = true;
    StartCoroutine(ShowAfterCover());
}

Engine::Routine Interstitials::ShowAfterCover() {
    co_await Engine::WaitForSecondsRealtime(0.5f);
    ServiceClients::Mediation().ShowInterstitial(_adUnitId);
    if (auto& showSplash = QM_GameHooks::Get().ShowSplash) showSplash(false, nullptr, 1.0f);
}

void Interstitials::CallBack(bool result) {
    // Moved out first, so a callback that requests another show can store its own without having
    // it wiped afterwards.
    auto callBack = std::move(_callBack);
    _callBack = nullptr;
    if (callBack) callBack(result);
}

void Interstitials::OnInterstitialLoadedEvent(const std::string& unit, const AdInfo&) {
    if (unit != _adUnitId) return;
    _retryAttempt = 0;
    SDKManager::PushAFEvent(QM_Config::AF_INTER_API_CALLED);
}

void Interstitials::OnInterstitialLoadFailedEvent(const std::string& unit, const AdError&) {
    if (unit != _adUnitId) return;
    ++_retryAttempt;
    StartCoroutine(RetryLoad(QM_Utils::RetryDelay(_retryAttempt)));
}

Engine::Routine Interstitials::RetryLoad(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    LoadInterstitial();
}

void Interstitials::OnInterstitialDisplayedEvent(const std::string& unit, const AdInfo&) {
    if (unit != _adUnitId) return;
    SDKManager::PushAFEvent(QM_Config::AF_INTER_DISPLAYED);
    const int count = QM_Data::AFInterDisplayedTime() + 1;
    QM_Data::SetAFInterDisplayedTime(count);
    QM_Utils::Log("ads inters displayed count " + std::to_string(count), LogType::Log);
    // A stored count of 19 becomes 20 and sends af_inters_displayed_20_times; from 21 on only the
    // general event goes out.
    if (count <= 20) SDKManager::PushAFEvent("af_inters_displayed_" + std::to_string(count) + "_times");
}

// Leaves the timer alone, so the next request need not wait out the interval again.
void Interstitials::OnInterstitialAdFailedToDisplayEvent(const std::string& unit, const AdError&,
                                                         const AdInfo&) {
    if (unit != _adUnitId) return;
    LoadInterstitial();
    CallBack(false);
    if (MediationManager* manager = GetComponent<MediationManager>()) manager->ToggleIsShowingAds(false);
}

void Interstitials::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}

void Interstitials::OnInterstitialHiddenEvent(const std::string& unit, const AdInfo&) {
    if (unit != _adUnitId) return;
    LoadInterstitial();
    CallBack(true);
    // The interval runs from the close, not the display, so time spent watching the ad does not
    // count towards it.
    _timeInter = 0.0f;
    if (MediationManager* manager = GetComponent<MediationManager>()) manager->ToggleIsShowingAds(false);
}

}  // namespace QuillmoorSDK
