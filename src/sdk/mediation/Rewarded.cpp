/*
 * Loads a rewarded ad, shows it on request and answers through a stored callback. Initialization
 * subscribes to the client's events and starts the first load; a failed load is retried after a
 * delay, and a closed or undisplayable ad leads straight to the next load. The callback gets false
 * when no ad is ready or display fails, and true when the reward event arrives. Handlers that act
 * first compare the unit id, because the client's events also carry other units.
 */
#include "sdk/mediation/Rewarded.h"

#include <algorithm>

#include "sdk/QM_Config.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKManager.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/mediation/MediationManager.h"

namespace QuillmoorSDK {

void Rewarded::InitializeRewardedAds() {
    MediationManager* manager = GetComponent<MediationManager>();
    _adUnitId = manager ? manager->REWARDED_ID() : std::string();
    if (_adUnitId.empty()) {
        QM_Utils::Log("RewardedAds key empty, Aborting", LogType::Warning);
        _isInit = false;
        return;
    }
    // The list doubles as the "subscribed" mark, so initializing again reloads the ad without
    // handling each event twice.
    if (_handlers.empty()) {
        FullscreenAdEvents& events = ServiceClients::Mediation().Rewarded;
        using namespace std::placeholders;
        // Unsubscribe removes these ids by position, so the order here and the indices there must
        // change together.
        _handlers = {
            events.OnAdLoaded.Add(std::bind(&Rewarded::OnRewardedAdLoadedEvent, this, _1, _2)),
            events.OnAdLoadFailed.Add(std::bind(&Rewarded::OnRewardedAdLoadFailedEvent, this, _1, _2)),
            events.OnAdDisplayed.Add(std::bind(&Rewarded::OnRewardedAdDisplayedEvent, this, _1, _2)),
            events.OnAdDisplayFailed.Add(
                std::bind(&Rewarded::OnRewardedAdFailedToDisplayEvent, this, _1, _2, _3)),
            events.OnAdClicked.Add(std::bind(&Rewarded::OnRewardedAdClickedEvent, this, _1, _2)),
            events.OnAdHidden.Add(std::bind(&Rewarded::OnRewardedAdHiddenEvent, this, _1, _2)),
            events.OnAdReceivedReward.Add(
                std::bind(&Rewarded::OnRewardedAdReceivedRewardEvent, this, _1, _2, _3)),
        };
    }
    QM_Utils::Log("Initialize RewardedAds", LogType::Log);
    _isInit = true;
    LoadRewardedAd();
}

void Rewarded::OnDestroy() { Unsubscribe(); }

void Rewarded::Unsubscribe() {
    // Before a successful initialization the list is empty and there is nothing to remove. The
    // count must match the number of subscriptions made above.
    if (_handlers.size() != 7) return;
    FullscreenAdEvents& events = ServiceClients::Mediation().Rewarded;
    events.OnAdLoaded.Remove(_handlers[0]);
    events.OnAdLoadFailed.Remove(_handlers[1]);
    events.OnAdDisplayed.Remove(_handlers[2]);
    events.OnAdDisplayFailed.Remove(_handlers[3]);
    events.OnAdClicked.Remove(_handlers[4]);
    events.OnAdHidden.Remove(_handlers[5]);
    events.OnAdReceivedReward.Remove(_handlers[6]);
    _handlers.clear();
}

void Rewarded::LoadRewardedAd() { ServiceClients::Mediation().LoadRewardedAd(_adUnitId); }

void Rewarded::ShowRewarded(std::function<void(bool)> callBack) {
    if (!_isInit) return;
    // Stored before the readiness check because the not-ready path answers through it too. A
    // callback still waiting from an earlier request is replaced here.
    _callBack = std::move(callBack);
    SDKManager::PushAFEvent(QM_Config::AF_REWARD_ELIGIBLE);
    if (!ServiceClients::Mediation().IsRewardedAdReady(_adUnitId)) {
        QM_Utils::Log("Rewarded Ad not ready", LogType::Log);
        CallBack(false);
        return;
    }
    // Both flags go up before the client shows the ad, so app-open code reading them meanwhile
    // already sees an ad in progress.
    if (MediationManager* manager = GetComponent<MediationManager>()) manager->ToggleIsShowingAds(true);
    MediationManager::IsSkipResumeAds = true;
    ServiceClients::Mediation().ShowRewardedAd(_adUnitId);
}

void Rewarded::CallBack(bool result) {
    // The member is emptied before the call, so one request is answered at most once, and a
    // callback that asks for another ad does not have its new callback wiped afterwards.
    auto callBack = std::move(_callBack);
    _callBack = nullptr;
    if (callBack) callBack(result);
}

void Rewarded::OnRewardedAdLoadedEvent(const std::string& unit, const AdInfo&) {
    if (unit != _adUnitId) return;
    _retryAttempt = 0;
    SDKManager::PushAFEvent(QM_Config::AF_REWARD_API_CALLED);
}

void Rewarded::OnRewardedAdLoadFailedEvent(const std::string& unit, const AdError&) {
    if (unit != _adUnitId) return;
    // Counted before the delay is computed: the first failure asks for the delay of attempt 1, a
    // second in a row for attempt 2. A successful load sets the count back to 0.
    ++_retryAttempt;
    StartCoroutine(RetryLoad(QM_Utils::RetryDelay(_retryAttempt)));
}

Engine::Routine Rewarded::RetryLoad(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    LoadRewardedAd();
}

void Rewarded::OnRewardedAdDisplayedEvent(const std::string& unit, const AdInfo&) {
    if (unit == _adUnitId) SDKManager::PushAFEvent(QM_Config::AF_REWARD_DISPLAYED);
}

void Rewarded::OnRewardedAdFailedToDisplayEvent(const std::string& unit, const AdError&, const AdInfo&) {
    if (unit != _adUnitId) return;
    LoadRewardedAd();
    CallBack(false);
    if (MediationManager* manager = GetComponent<MediationManager>()) manager->ToggleIsShowingAds(false);
}

void Rewarded::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

// Closing the ad does not answer the request: only the reward does, so an ad
// closed early leaves the callback uncalled until the next request replaces it.
void Rewarded::OnRewardedAdHiddenEvent(const std::string& unit, const AdInfo&) {
    if (unit != _adUnitId) return;
    LoadRewardedAd();
    if (MediationManager* manager = GetComponent<MediationManager>()) manager->ToggleIsShowingAds(false);
}

void Rewarded::OnRewardedAdReceivedRewardEvent(const std::string& unit, const AdReward&, const AdInfo&) {
    if (unit != _adUnitId) return;
    QM_Utils::Log("On Reward Received", LogType::Log);
    CallBack(true);
}

}  // namespace QuillmoorSDK
