/*
 * Sells a speed boost for one slot, paid in coins or by a rewarded ad. SetInfo arms the button
 * with a picture before it is enabled, and OnEnable then plays the entrance. A press leads through
 * OnClickBoost to Purchase, which hands the slot to the race manager. CheckState derives the
 * visible group from the purchase flag and the coin balance, so it runs again whenever either
 * changes.
 */
#include "game/control/BtnBoost.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/control/RaceManager.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "sdk/mediation/MediationManager.h"

using namespace Engine;

void BtnBoost::Awake() {
    _cv = GetComponent<CanvasGroup>();
    _rect = dynamic_cast<RectTransform*>(transform());
    if (_rect) _pos = glm::vec3(_rect->anchoredPosition(), 0.0f);
    if (GameEventHub* hub = GameEventHub::Instance()) hub->OnCoinChanged.Add(this, [this] { CheckState(); });
}

// IsValid is tested first so that teardown does not ask for a hub that is already gone.
void BtnBoost::OnDestroy() {
    if (GameEventHub::IsValid)
        if (GameEventHub* hub = GameEventHub::Instance()) hub->OnCoinChanged.Remove(this);
}

void BtnBoost::SetInfo(SpritePtr preview) {
    if (_previewImg) {
        _previewImg->sprite = std::move(preview);
        _previewImg->SetNativeSize();
    }
    _isInit = true;
    _isPurchased = false;
}

// Does nothing unless SetInfo has run since the last disable, because OnDisable clears _isInit.
void BtnBoost::OnEnable() {
    if (!_isInit) return;
    CheckState();
    // Staggers the entrance by slot: index 0 starts at once, index 2 after 0.2 seconds.
    const float delay = static_cast<float>(_index) * 0.1f;
    if (_rect) {
        _rect->SetAnchoredPosition({_pos.x, -50.0f});
        Tween::DOAnchorPosY(_rect.Get(), 0.0f, 0.3f).SetEase(Ease::OutSine).SetDelay(delay);
    }
    if (_cv) {
        _cv->SetAlpha(0.0f);
        // Presses are refused until the fade has finished.
        _cv->interactable = false;
        Ref<CanvasGroup> group = _cv;
        Tween::DOFade(_cv.Get(), 1.0f, 0.3f).SetEase(Ease::OutSine).SetDelay(delay).OnComplete([group] {
            if (group) group->interactable = true;
        });
    }
}

void BtnBoost::OnDisable() {
    _isInit = false;
    if (_effect) _effect->Stop();
    if (_rect) Tween::Kill(_rect.Get());
    if (_cv) Tween::Kill(_cv.Get());
}

void BtnBoost::OnClickBoost() {
    if (_isPurchased) return;
    if (UserData::Coin() >= COST) {
        UserData::AddCoin(-COST);
        Purchase();
        return;
    }
    auto* mediation = QuillmoorSDK::MediationManager::Instance();
    if (!mediation) return;
    // The ad can outlast this button, so the callback holds a Ref and tests it before granting the
    // boost.
    Ref<BtnBoost> self(this);
    mediation->ShowRewarded([self](bool success) {
        if (self && success) self->Purchase();
    });
}

void BtnBoost::Purchase() {
    if (_effect) _effect->Play();
    if (RaceManager* race = RaceManager::Instance()) race->SetUpBoost(_index);
    // Must be set before CheckState, which would otherwise keep offering a payment button.
    _isPurchased = true;
    CheckState();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::CLICK_BOOST, 1.0f);
    Utils::Vibrate();
}

void BtnBoost::CheckState() {
    const bool affordable = UserData::Coin() >= COST;
    if (_aquiredGroup) _aquiredGroup->SetActive(_isPurchased);
    if (_btnCoin) _btnCoin->SetActive(!_isPurchased && affordable);
    if (_btnAds) _btnAds->SetActive(!_isPurchased && !affordable);
}
