/*
 * Carries the game from boot into the race and through later scene changes, with coroutines for
 * the waiting. LoadScene raises the loading flag, lets the splash cover the screen if asked, and
 * LoadAsynch then loads, lowers the flag and uncovers. While the launch ad is awaited, the first
 * load of the main scene starts a timer; the ad hook or that timer ends the wait and loads the
 * main scene again. A polling loop, started after the first load, keeps the connection state
 * current.
 */
#include "game/shell/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/foundation/UserData.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/UIManager.h"
#include "sdk/AppOpenAdManager.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_Data.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/SDKManager.h"
#include "sdk/UMPManager.h"
#include "sdk/mediation/MediationManager.h"

using namespace Engine;
using Configs::SCENE_INDEX;

void GameManager::Awake() {
    IsWaitOpenAd = true;
    Remember(FindObjectOfType<GameManager>());
    SetValid(true);
    GameEventHub::IsValid = true;
    IPlatform& platform = Platform::Get();
    platform.SetTargetFrameRate(60);
    platform.SetVSyncCount(0);
    platform.SetMultiTouchEnabled(false);
    DontDestroyOnLoad(gameObject());

    auto& hooks = QuillmoorSDK::QM_GameHooks::Get();
    // Both hooks hold a bare this, so OnDestroy has to clear them. The remote config listener
    // below stays registered and therefore checks a Ref before it calls in.
    hooks.StopWaitOpenAd = [this] { StopWaitOpenAd(); };
    hooks.IsWaitOpenAd = [this] { return IsWaitOpenAd; };
    Ref<GameManager> self(this);
    if (auto* firebase = QuillmoorSDK::FirebaseManager::Instance())
        firebase->OnCheckRemoteConfig.Add([self] {
            if (self) self->OnRemoteConfigAquired();
        });
}

// The first callback starts the ad services, so they wait for the consent step. The other two stop
// and resume scaled time; the waits in this class run on real time and carry on meanwhile.
void GameManager::Start() {
    auto* ump = QuillmoorSDK::UMPManager::Instance();
    if (!ump) return;
    Ref<GameManager> self(this);
    ump->InitUMP(
        [self] {
            if (!self) return;
            if (self->_mediationManager) self->_mediationManager->InitializeMediation();
            if (self->_appOpenAdManager) self->_appOpenAdManager->InItAOA();
        },
        [] { Time::SetTimeScale(0.0f); }, [] { Time::SetTimeScale(1.0f); });
}

void GameManager::OnDestroy() {
    Singleton<GameManager, GameEventHub>::OnDestroy();
    GameEventHub::IsValid = false;
    auto& hooks = QuillmoorSDK::QM_GameHooks::Get();
    hooks.StopWaitOpenAd = nullptr;
    hooks.IsWaitOpenAd = nullptr;
}

int GameManager::Collap_Time_Count() const { return QuillmoorSDK::QM_Data::GetIntData("collap_time_count"); }

// Until this runs, _isRequireConnection keeps its initial true, so a lost connection is already
// enforced from level 4.
void GameManager::OnRemoteConfigAquired() {
    _isRequireConnection = QuillmoorSDK::QM_Data::GetBoolData("require_connection");
    Log::Dev(std::string("Get is require connection ") + (_isRequireConnection ? "True" : "False"));
}

void GameManager::StartGame() {
    Level = UserData::CurrentLevel();
    LoadScene(SCENE_INDEX::MAIN, true);
}

// The flag goes up before the splash starts, so the connection poll and the autopilot already see
// a scene change while the screen is being covered. With a splash, loading begins from its
// callback; without one it begins at once.
void GameManager::LoadScene(SCENE_INDEX scene, bool hasSplash) {
    _isLoadingScene = true;
    if (!hasSplash || !_splashScreen) {
        StartCoroutine(LoadAsynch(scene, hasSplash));
        return;
    }
    Ref<GameManager> self(this);
    _splashScreen->ShowSplashScreen(
        true,
        [self, scene, hasSplash] {
            if (self) self->StartCoroutine(self->LoadAsynch(scene, hasSplash));
        },
        1.0f);
}

Routine GameManager::LoadAsynch(SCENE_INDEX sceneIndex, bool hasSplash) {
    auto operation = SceneManager::LoadSceneAsync(static_cast<int>(sceneIndex));
    while (operation && !operation->isDone) co_await NextFrame();
    Log::Dev("Load Scene done");
    // The ten seconds count from the end of this load, not from boot. Stopping the previous timer
    // first leaves one running if the main scene is loaded again during the wait.
    if (IsWaitOpenAd && sceneIndex == SCENE_INDEX::MAIN) {
        StopCoroutine(_waitOpenAd);
        _waitOpenAd = StartCoroutine(WaitOpenAd());
    }
    _isLoadingScene = false;
    // CheckConnection loops without end, so a second start would double the polling; the flag lets
    // one through.
    if (!_isStartCheckConnection) {
        _isStartCheckConnection = true;
        StartCoroutine(CheckConnection());
    }
    if (hasSplash && _splashScreen)
        _splashScreen->ShowSplashScreen(
            false, [] {}, 0.5f);
}

Routine GameManager::WaitOpenAd() {
    co_await WaitForSecondsRealtime(WAIT_OPEN_AD_TIME);
    if (IsWaitOpenAd) StopWaitOpenAd();
}

// The ad hook and the timer can both arrive here, and the first one wins. The flag must fall
// before LoadScene: the reload of the main scene then finds it false and starts no new timer. For
// example, with no ad, the timer fires after 10 seconds, the flag drops and the race scene loads
// once more.
void GameManager::StopWaitOpenAd() {
    if (!IsWaitOpenAd) return;
    if (_waitOpenAd) {
        StopCoroutine(_waitOpenAd);
        _waitOpenAd = {};
    }
    IsWaitOpenAd = false;
    if (auto* mediation = QuillmoorSDK::MediationManager::Instance()) mediation->ResetInterTimer();
    Level = UserData::CurrentLevel();
    LoadScene(SCENE_INDEX::MAIN, true);
}

bool GameManager::IsReachable() const {
    return Platform::Get().internetReachability() != NetworkReachability::NotReachable;
}

Routine GameManager::CheckConnection() {
    while (true) {
        CheckConnectionOnce();
        co_await WaitForSecondsRealtime(CHECK_CONNECTION_INTERVAL);
    }
}

// Offline at level 3 records the state and shows nothing; at level 4 the popup comes up, unless a
// splash, a load or the UI's own block stands in the way.
void GameManager::CheckConnectionOnce() {
    if (IsReachable()) {
        _isConneted = true;
        return;
    }
    _isConneted = false;
    UIManager* ui = UIManager::Instance();
    const bool splashShowing = _splashScreen && _splashScreen->IsShowing();
    if (!splashShowing && !_isLoadingScene && ui && !ui->IsBlockConnection && _isRequireConnection &&
        Level >= CHECK_CONNECTION_LEVEL)
        ui->ShowConnectionView();
}

// Recovery runs just on the step from offline to online, so pressing retry while already connected
// refreshes no ads. Still offline, the popup is asked for again.
void GameManager::CheckConnect() {
    if (IsReachable()) {
        if (!_isConneted) {
            QuillmoorSDK::SDKManager::CheckFirebaseStatus();
            if (auto* mediation = QuillmoorSDK::MediationManager::Instance()) mediation->RefreshBannerMrec();
        }
        _isConneted = true;
        return;
    }
    _isConneted = false;
    if (_isRequireConnection && Level >= CHECK_CONNECTION_LEVEL)
        if (UIManager* ui = UIManager::Instance()) ui->ShowConnectionView();
}
