#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

namespace QuillmoorSDK {

// Gathers the player's consent once per launch before any ad is requested:
// updates the consent information, shows the consent form when the consent
// library says one is required (the game clock stands still meanwhile), and
// then calls back so the shell can start the ads.
class UMPManager : public Engine::Singleton<UMPManager> {
public:
    // Settings, taken from the SDK settings when the manager is created.
    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;

    // Stores the three callbacks and starts the exchange. `callback` runs when
    // ads may be started; `pauseFunc` before the form may show; `resumeFunc`
    // after it has gone.
    void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                 std::function<void()> resumeFunc);
    void PauseGame();
    void ResumeGame();

    void Awake() override;

private:
    void OnConsentInfoUpdated(bool failed);
    void OnFormDone(bool failed);

    std::function<void()> _callback;
    std::function<void()> _pauseFunc;
    std::function<void()> _resumeFunc;
};

}  // namespace QuillmoorSDK
