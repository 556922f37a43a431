/*
 * Runs the wipe that covers and uncovers the screen, and queues callbacks until a wipe ends.
 * ShowSplashScreen adds its callback, then either answers at once when the material already stands
 * at the target or restarts the coroutine from the opposite end. ShowSplashAsynch moves the
 * percentage, calls the queue and, after uncovering, hides the objects and brings ads back.
 * _wipeGeneration tells a finished coroutine whether a newer wipe or OffSplash has taken over
 * meanwhile.
 */
#include "game/screens/SplashScreen.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/foundation/Configs.h"
#include "sdk/mediation/MediationManager.h"

using namespace Engine;

void SplashScreen::Awake() {
    // The screen starts covered, so the first uncovering has a full cover to wipe away.
    _currentSplashIndex = 0;
    if (_splashImage) _splashImage->gameObject()->SetActive(true);
    if (_splashMaterial) {
        _splashMaterial->SetInt(IS_INVERSE, 0);
        _splashMaterial->SetFloat(PERCENT, 1.0f);
    }
}

// Stays true during an uncovering wipe, as the image is switched off only at its end.
bool SplashScreen::IsShowing() const { return _splashImage && _splashImage->gameObject()->activeSelf(); }

void SplashScreen::InvokeCallbacks() {
    // The queue is emptied before the calls: a callback may call ShowSplashScreen, whose new entry
    // must wait for the next wipe and not disturb this loop.
    auto callbacks = std::move(_callback);
    _callback.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
}

void SplashScreen::ShowSplashScreen(bool isEnable, std::function<void()> callBack, float time) {
    _callback.push_back(std::move(callBack));
    if (isEnable)
        if (auto* mediation = QuillmoorSDK::MediationManager::Instance()) mediation->ShowMrec(false);
    if (_combineGroup) _combineGroup->SetActive(true);
    // Touches are blocked from the start of covering and let through from the start of uncovering.
    if (_splashImage) _splashImage->raycastTarget = isEnable;

    const float target = isEnable ? 1.0f : 0.0f;
    // Exact comparison works because a finished wipe lands on exactly 0 or 1.
    if (_splashMaterial && _splashMaterial->GetFloat(PERCENT) == target) {
        InvokeCallbacks();
        return;
    }
    StopCoroutine(_animation);  // its callbacks stay queued for this wipe
    if (_splashImage) _splashImage->gameObject()->SetActive(true);
    if (_splashMaterial) {
        _splashMaterial->SetInt(IS_INVERSE, isEnable ? 0 : 1);
        _splashMaterial->SetFloat(PERCENT, 1.0f - target);
    }
    // Raised before the coroutine starts, since the coroutine copies the number to recognise its
    // own wipe.
    ++_wipeGeneration;
    _animation = StartCoroutine(ShowSplashAsynch(target, time));
}

Routine SplashScreen::ShowSplashAsynch(float target, float time) {
    const float start = 1.0f - target;
    const int generation = _wipeGeneration;
    co_await NextFrame();
    float elapsed = 0.0f;
    while (true) {
        elapsed += Time::deltaTime();
        // A time of zero gives 2, so the wipe ends on its first step. With 0.5 s, an elapsed 0.5
        // gives 1.0: the end value is drawn, and the loop leaves one frame later.
        const float fraction = time > 0.0f ? elapsed / time : 2.0f;
        if (_splashMaterial)
            _splashMaterial->SetFloat(PERCENT, start + (target - start) * std::clamp(fraction, 0.0f, 1.0f));
        if (fraction > 1.0f) break;
        co_await NextFrame();
    }
    InvokeCallbacks();
    // A callback may have started the next wipe; the rest belongs to it.
    if (generation != _wipeGeneration) co_return;
    if (target == 0.0f) {
        if (_splashImage) _splashImage->gameObject()->SetActive(false);
        if (_combineGroup) _combineGroup->SetActive(false);
        if (_textLoading) _textLoading->SetActive(false);
        auto* mediation = QuillmoorSDK::MediationManager::Instance();
        // The banner is requested once, after the first completed uncovering.
        if (!_isDoneLoading) {
            _isDoneLoading = true;
            if (mediation) mediation->ShowBanner(true);
        }
        Scene* scene = SceneManager::GetActiveScene();
        const bool inZoo = scene && scene->buildIndex() == static_cast<int>(Configs::SCENE_INDEX::ZOO);
        const bool resultsShowing = IsResultsShowing && IsResultsShowing();
        if (mediation && (inZoo || resultsShowing)) mediation->ShowMrec(true);
    }
}

void SplashScreen::OffSplash() {
    StopCoroutine(_animation);
    // Makes a wipe whose callback called this skip its own closing steps. Callbacks still queued
    // are not called here; they wait for the next wipe.
    ++_wipeGeneration;
    if (_splashMaterial) {
        _splashMaterial->SetInt(IS_INVERSE, 1);
        _splashMaterial->SetFloat(PERCENT, 0.0f);
    }
    if (_splashImage) {
        _splashImage->raycastTarget = false;
        _splashImage->gameObject()->SetActive(false);
    }
    if (_combineGroup) _combineGroup->SetActive(false);
}

void SplashScreen::SetRandomSplash() {
    // Also keeps the modulo below from dividing by zero.
    if (_splashInfo.empty()) return;
    const SplashInfo& info = _splashInfo[_currentSplashIndex];
    if (_animalPreview) {
        _animalPreview->gameObject()->SetActive(true);
        _animalPreview->sprite = info.Animal;
        _animalPreview->SetNativeSize();
    }
    if (_bgImage) _bgImage->sprite = info.Bg;
    if (_logo) _logo->sprite = info.Logo;
    // Wraps round: three designs come up as 0, 1, 2, 0.
    _currentSplashIndex = (_currentSplashIndex + 1) % static_cast<int>(_splashInfo.size());
}
