#pragma once

#include "engine/core/Coroutine.h"
#include "game/foundation/CallbackList.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Singleton.h"

class SplashScreen;
namespace QuillmoorSDK {
class MediationManager;
class AppOpenAdManager;
}  // namespace QuillmoorSDK

// The persistent shell: boots the game, moves between the scenes (behind the
// splash wipe or not), holds the first race back until the launch ad has
// been shown or ten seconds have passed, and watches the connection. It also
// carries the game event hub.
class GameManager : public Singleton<GameManager> {
public:
    static constexpr int CHECK_CONNECTION_LEVEL = 4;
    static constexpr float CHECK_CONNECTION_INTERVAL = 0.5f;  // seconds of real time
    static constexpr float WAIT_OPEN_AD_TIME = 10.0f;         // seconds of real time

    // Event hub.
    CallbackList OnPlayerWin;
    CallbackList OnReset;
    CallbackList OnCoinChanged;
    CallbackList OnAudioChange;
    CallbackList OnPetTimeChange;
    CallbackList OnPetChange;
    // Invokes the list of the event type, synchronously, in subscription order.
    void EmitEvent(Configs::EVEN_TYPE eventType);
    CallbackList* ListFor(Configs::EVEN_TYPE eventType);

    // Authored.
    Engine::Ref<SplashScreen> _splashScreen;
    Engine::Ref<QuillmoorSDK::MediationManager> _mediationManager;
    Engine::Ref<QuillmoorSDK::AppOpenAdManager> _appOpenAdManager;

    // True until the first app-open ad was shown or the wait ran out; the race
    // director loads no level meanwhile.
    bool IsWaitOpenAd = true;
    // Level of the race that is loaded, or about to be.
    int Level = Configs::START_LEVEL;

    bool IsConnected() const { return _isConneted; }
    bool IsLoadingScene() const { return _isLoadingScene; }
    bool IsRequireConnection() const { return _isRequireConnection; }
    int Collap_Time_Count() const;

    // Entry from the boot scene to the race.
    void StartGame();
    void LoadScene(Configs::SCENE_INDEX scene, bool hasSplash);
    void StopWaitOpenAd();
    // An immediate check with recovery, from the connection popup's retry.
    void CheckConnect();
    void OnRemoteConfigAquired();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine LoadAsynch(Configs::SCENE_INDEX sceneIndex, bool hasSplash);
    Engine::Routine WaitOpenAd();
    Engine::Routine CheckConnection();
    void CheckConnectionOnce();
    bool IsReachable() const;

    bool _isConneted = false;
    bool _isRequireConnection = true;
    bool _isStartCheckConnection = false;
    bool _isLoadingScene = false;
    Engine::Coroutine _waitOpenAd;
};
