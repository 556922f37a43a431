/*
 * Plays the entry and exit animations of a modal popup and keeps clicks out while they run. OnShow
 * and OnFadeIn start from the state that Reset sets up; OnHide and OnFadeOut end by deactivating
 * the object and then running the callback. IsAllowClick is the shared gate: an animation shuts it
 * at the start and its completion opens it again. Enabling a pausing popup stops the game clock,
 * and the click handlers start it again before the exit.
 */
#include "game/screens/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/Utils.h"
#include "game/screens/UIManager.h"

using Engine::Ease;
using Engine::Tween;

namespace {

void SetMaskAlpha(Engine::Image* mask, float alpha) {
    if (mask) mask->color.a = alpha;
}

void SetUniformScale(Engine::Transform* t, float scale) { t->SetLocalScale(glm::vec3(scale)); }

// Without a sound manager the click is silent, but the vibration is still requested.
void PlayButtonFeedback() {
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    Utils::Vibrate();
}

}  // namespace

void Popup::Reset() {
    SetMaskAlpha(_mask.Get(), 0.0f);
    if (auto* panel = _panel.Get()) {
        panel->SetAlpha(0.0f);
        SetUniformScale(panel->transform(), 0.0f);
    }
    SetUniformScale(transform(), 1.0f);
    transform()->SetLocalPosition(glm::vec3(0.0f));
    // Under the full-stretch anchors that MakeFrame sets, zero offsets make the popup match its
    // parent's rectangle.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }
}

// Tweens are killed by target, so each target in use needs its own call: the popup for the exit
// sequences, the panel for fades, its transform for scaling and the mask for dimming.
void Popup::KillAnimations() {
    Tween::Kill(this);
    if (auto* panel = _panel.Get()) {
        Tween::Kill(panel);
        Tween::Kill(panel->transform());
    }
    if (auto* mask = _mask.Get()) Tween::Kill(mask);
}

void Popup::OnShow() {
    if (!IsAllowClick) return;
    IsAllowClick = false;
    Reset();
    transform()->SetAsLastSibling();
    Engine::CanvasGroup* panel = _panel.Get();
    if (panel) {
        // Reset left the alpha at 0; the panel is made opaque at once because only its scale is
        // animated here.
        panel->SetAlpha(1.0f);
        Tween::DOScale(panel->transform(), _targetScale, 0.4f)
            .SetEase(Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([this] { IsAllowClick = true; });
    } else {
        // With no panel there is no tween whose completion could open the gate, so it opens right
        // away.
        IsAllowClick = true;
    }
    if (auto* mask = _mask.Get()) Tween::DOFade(mask, _targetAlpha, 0.4f).SetUpdate(true);
}

void Popup::OnFadeIn() {
    if (!IsAllowClick) return;
    IsAllowClick = false;
    Reset();
    Engine::CanvasGroup* panel = _panel.Get();
    if (panel) {
        // Replaces the zero scale from Reset, so the panel shrinks into place while its alpha
        // climbs from 0.
        SetUniformScale(panel->transform(), 1.5f);
        Tween::DOScale(panel->transform(), _targetScale, 0.3f)
            .SetEase(Ease::OutSine)
            .SetUpdate(true)
            .OnComplete([this] { IsAllowClick = true; });
        Tween::DOFade(panel, 1.0f, 0.3f).SetUpdate(true);
    } else {
        IsAllowClick = true;
    }
    if (auto* mask = _mask.Get()) Tween::DOFade(mask, _targetAlpha, 0.3f).SetUpdate(true);
}

void Popup::OnClickHide(bool isFade) {
    if (!IsAllowClick) return;
    // The clock must run before the exit starts, since the exit sequences, unlike the entries, do
    // not ask for real time.
    if (_isPause) Engine::Time::SetTimeScale(1.0f);
    PlayButtonFeedback();
    if (isFade)
        OnFadeOut();
    else
        OnHide();
}

void Popup::OnHide(std::function<void()> callBack) {
    IsAllowClick = false;
    Engine::Sequence sequence = Tween::Sequence();
    // Both tweens are inserted at time 0, so they run side by side and the whole exit takes 0.3
    // seconds.
    if (auto* panel = _panel.Get())
        sequence.Insert(0.0f, Tween::DOScale(panel->transform(), 0.0f, 0.3f).SetEase(Ease::InBack));
    if (auto* mask = _mask.Get()) sequence.Insert(0.0f, Tween::DOFade(mask, 0.0f, 0.3f));
    sequence.SetTarget(this).SetLink(gameObject()).OnComplete([this, callBack = std::move(callBack)] {
        // Deactivating ends this sequence, so keep the callback before that.
        const std::function<void()> after = callBack;
        // Opened before the callback runs, so a callback that shows this popup again is not turned
        // away by the check in OnShow.
        IsAllowClick = true;
        gameObject()->SetActive(false);
        if (_isPause) Engine::Time::SetTimeScale(1.0f);
        if (after) after();
    });
}

void Popup::OnFadeOut(std::function<void()> callBack) {
    IsAllowClick = false;
    Engine::Sequence sequence = Tween::Sequence();
    if (auto* panel = _panel.Get()) {
        // The reverse of OnFadeIn: the panel grows to 1.5 while it fades.
        sequence.Insert(0.0f, Tween::DOScale(panel->transform(), 1.5f, 0.3f).SetEase(Ease::OutSine));
        sequence.Insert(0.0f, Tween::DOFade(panel, 0.0f, 0.3f));
    }
    if (auto* mask = _mask.Get()) sequence.Insert(0.0f, Tween::DOFade(mask, 0.0f, 0.3f));
    sequence.SetTarget(this).SetLink(gameObject()).OnComplete([this, callBack = std::move(callBack)] {
        const std::function<void()> after = callBack;
        IsAllowClick = true;
        gameObject()->SetActive(false);
        if (after) after();
    });
}

void Popup::OnClickHideNew(std::function<void()> callback) {
    if (!IsAllowClick) return;
    if (_isPause) Engine::Time::SetTimeScale(1.0f);
    PlayButtonFeedback();
    OnFadeOut(std::move(callback));
}

void Popup::OnEnable() {
    if (auto* host = UIManager::Instance()) host->IsShowPopup = true;
    // The entry tweens still advance at time scale 0 because they use SetUpdate(true).
    if (_isPause) Engine::Time::SetTimeScale(0.0f);
}

void Popup::OnDisable() {
    if (auto* host = UIManager::Instance()) host->IsShowPopup = false;
}
