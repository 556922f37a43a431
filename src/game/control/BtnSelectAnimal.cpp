/*
 * Runs the feedback of a form button and the press, hold and release reports of a holdable one. A
 * click starts a squash tween and two coroutines, one for the lock and one for the flash; hiding
 * or showing the button cancels them together. Awake must come before SetInfo and OnClick, which
 * use the material without a test.
 */
#include "game/control/BtnSelectAnimal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Configs.h"

using namespace Engine;

void BtnSelectAnimal::Awake() {
    // Each button makes its own material, so a flash on one does not light the others.
    _material = std::make_shared<Material>(FLASH_SHADER);
    _material->shader = FLASH_SHADER;
    _material->SetFloat(PERCENT, 0.0f);
    if (_background) _background->material = _material;
}

void BtnSelectAnimal::SetInfo(SpritePtr preview) {
    if (_preview) {
        _preview->sprite = std::move(preview);
        _preview->SetNativeSize();
    }
    if (_border) _border->SetActive(_index == 0);  // the first form is active after a load
    _material->SetFloat(PERCENT, 0.0f);
}

void BtnSelectAnimal::OnClick() {
    // A squash still running is killed first, so two tweens never drive the same scale. SetTarget
    // below ties the whole sequence to the transform, which lets this call and ResetMotion find
    // it.
    Tween::Kill(transform());
    Tween::Sequence()
        .Append(Tween::DOScale(transform(), 0.8f, 0.1f))
        .Append(Tween::DOScale(transform(), 1.0f, 0.15f))
        .SetTarget(transform());
    if (_button) _button->interactable = false;
    StartCoroutine(Unlock());
    StartCoroutine(Flash());
}

Routine BtnSelectAnimal::Unlock() {
    co_await WaitForSeconds(Configs::SPAM_DURATION);
    if (_button) _button->interactable = true;
}

Routine BtnSelectAnimal::Flash() {
    float t = 0.0f;
    _material->SetFloat(PERCENT, 0.0f);
    while (true) {
        co_await NextFrame();
        t += Time::deltaTime();
        // After 0.1 of the 0.4 seconds this is 0.25; the cap keeps a long last frame from passing
        // 1.
        const float percent = std::min(t / DURATION, 1.0f);
        _material->SetFloat(PERCENT, percent);
        if (percent >= 1.0f) break;
    }
    // Leaves the full value in place for one more frame before it drops to zero.
    co_await NextFrame();
    _material->SetFloat(PERCENT, 0.0f);
}

void BtnSelectAnimal::ChangeState(bool isSelected) {
    if (_border) _border->SetActive(isSelected);
}

void BtnSelectAnimal::ResetMotion() {
    Tween::Kill(transform());
    transform()->SetLocalScale(glm::vec3(1.0f));
    StopAllCoroutines();
}

void BtnSelectAnimal::OnEnable() { ResetMotion(); }
void BtnSelectAnimal::OnDisable() {
    ResetMotion();
    // A lock cut short by hiding the button must not leave it dead.
    if (_button) _button->interactable = true;
}

// ---------------------------------------------------------------- holdable

void HoldableButton::OnPointerDown(const PointerEventData&) {
    _isPressed = true;
    if (OnButtonPressed) OnButtonPressed();
    StartCoroutine(HoldCheck());
}

// With a threshold of 0.15, a hold of half a second reports about three times, near 0.15, 0.30 and
// 0.45. Real time is used, so game time scale does not stretch the interval.
Routine HoldableButton::HoldCheck() {
    while (true) {
        co_await WaitForSecondsRealtime(_holdThreshold);
        if (!_isPressed) co_return;
        if (OnButtonHold) OnButtonHold();
    }
}

void HoldableButton::OnPointerUp(const PointerEventData&) {
    _isPressed = false;
    if (OnButtonRelease) OnButtonRelease();
    StopAllCoroutines();
}

void HoldableButton::OnDisable() { StopAllCoroutines(); }

void HoldableButton::OnApplicationFocus(bool focused) {
    if (!focused) StopAllCoroutines();
}
