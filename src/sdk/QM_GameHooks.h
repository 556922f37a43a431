#pragma once

#include <functional>

namespace QuillmoorSDK {

// The few places where the service layer calls into the game. The game
// registers them at start-up (the shell and the screen host); the layer never
// includes a game header. An unregistered hook is skipped as if the screen or
// manager it stands for did not exist (IsWaitOpenAd, IsSplashing read false).
struct QM_GameHooks {
    // GameManager.StopWaitOpenAd and GameManager.IsWaitOpenAd.
    std::function<void()> StopWaitOpenAd;
    std::function<bool()> IsWaitOpenAd;
    // UIManager.ShowSplash(isEnable, callBack, time): cover (true) or uncover
    // the screen over `time` seconds, then call `callBack` (may be empty).
    std::function<void(bool isEnable, std::function<void()> callBack, float time)> ShowSplash;
    std::function<bool()> IsSplashing;
    std::function<void(bool)> ShowCoinPanel;
    std::function<void(bool)> ShowVersionText;

    // The current world's hooks (a fresh world has none registered).
    static QM_GameHooks& Get();
};

}  // namespace QuillmoorSDK
