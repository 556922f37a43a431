#pragma once

#include <functional>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

// Pictures of one splash design.
struct SplashInfo {
    Engine::SpritePtr Bg;
    Engine::SpritePtr Animal;
    Engine::SpritePtr Logo;
};

// The full-screen cover in front of scene changes and interstitials. It wipes
// in and out through the material's "_Percent" (0 uncovered, 1 covered) and
// "_IsInverse" (0 while covering, 1 while uncovering), and calls everyone
// waiting for it when a wipe ends.
class SplashScreen : public Engine::Component {
public:
    static constexpr const char* PERCENT = "_Percent";
    static constexpr const char* IS_INVERSE = "_IsInverse";

    // Authored.
    Engine::Ref<Engine::RawImage> _splashImage;
    Engine::MaterialPtr _splashMaterial;
    Engine::Ref<Engine::GameObject> _combineGroup;
    Engine::Ref<Engine::Image> _animalPreview;
    Engine::Ref<Engine::Image> _bgImage;
    Engine::Ref<Engine::Image> _logo;
    Engine::Ref<Engine::GameObject> _textLoading;
    std::vector<SplashInfo> _splashInfo;
    // Whether the results popup is up; the screen host sets it, so the MREC
    // can come back with the results after an interstitial.
    std::function<bool()> IsResultsShowing;

    bool IsShowing() const;
    // Covers (true) or uncovers the screen over `time` seconds of game time,
    // then calls `callBack` and every callback still waiting.
    void ShowSplashScreen(bool isEnable, std::function<void()> callBack, float time);
    // Removes the cover at once.
    void OffSplash();
    // Shows the next design in order.
    void SetRandomSplash();

    void Awake() override;

    int CurrentSplashIndex() const { return _currentSplashIndex; }
    bool IsDoneLoading() const { return _isDoneLoading; }

private:
    Engine::Routine ShowSplashAsynch(float target, float time);
    void InvokeCallbacks();

    int _currentSplashIndex = 0;
    bool _isDoneLoading = false;
    std::vector<std::function<void()>> _callback;
    Engine::Coroutine _animation;
    int _wipeGeneration = 0;
};
