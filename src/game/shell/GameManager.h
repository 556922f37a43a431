#pragma once

#include "engine/core/Coroutine.h"
#include "game/foundation/Configs.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/IGameShell.h"
#include "game/foundation/Singleton.h"

class SplashScreen;
namespace QuillmoorSDK {
class MediationManager;
class AppOpenAdManager;
}  // namespace QuillmoorSDK

// The persistent shell: boots the game, moves between the scenes (behind the
// splash wipe or not), holds the first race back until the launch ad has
// been shown or ten seconds have passed, and watches the connection. It is
// also the game event hub (GameEventHub) and the shell the scenes below it
// know (IGameShell).
class GameManager : public Singleton<GameManager, GameEventHub>, public IGameShell {
public:
    static constexpr int CHECK_CONNECTION_LEVEL = 4;
    static constexpr float CHECK_CONNECTION_INTERVAL = 0.5f;  // seconds of real time
    static constexpr float WAIT_OPEN_AD_TIME = 10.0f;         // seconds of real time
    using Singleton<GameManager, GameEventHub>::Instance;

    // Authored.
    Engine::Ref<SplashScreen> _splashScreen;
    Engine::Ref<QuillmoorSDK::MediationManager> _mediationManager;
    Engine::Ref<QuillmoorSDK::AppOpenAdManager> _appOpenAdManager;

    // True until the first app-open ad was shown or the wait ran out; the race
    // director loads no level meanwhile.
    bool IsWaitOpenAd = true;
    // Level of the race that is loaded, or about to be.
    int Level = Configs::START_LEVEL;

    bool IsConnected() const override { return _isConneted; }
    bool IsLoadingScene() const { return _isLoadingScene; }
    bool IsRequireConnection() const { return _isRequireConnection; }
    int Collap_Time_Count() const override;

    // Entry from the boot scene to the race.
    void StartGame();
    void LoadScene(Configs::SCENE_INDEX scene, bool hasSplash) override;
    void StopWaitOpenAd();
    // An immediate check with recovery, from the connection popup's retry.
    void CheckConnect() override;
    bool IsHoldingFirstRace() const override { return IsWaitOpenAd; }
    int RaceLevel() const override { return Level; }
    void SetRaceLevel(int level) override { Level = level; }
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
