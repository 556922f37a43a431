/*
 * Plays a button's scale tweens around the x scale read in Awake. ScaleIn and ScaleOut go through
 * Pulse, which a timed flag gates; OnPress sets the held or released scale directly and ignores
 * that flag. Enabling or disabling the component brings it back to rest.
 */
#include "game/screens/AnimateButton.h"

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

using Engine::Ease;
using Engine::Tween;

void AnimateButton::Awake() { _scale = transform()->localScale().x; }

void AnimateButton::Rest() {
    _enable = true;
    Tween::Kill(transform());
    transform()->SetLocalScale(glm::vec3(_scale));
}

void AnimateButton::OnEnable() { Rest(); }

void AnimateButton::OnDisable() {
    Rest();
    StopAllCoroutines();
}

Engine::Routine AnimateButton::Guard() {
    _enable = false;
    co_await Engine::WaitForSecondsRealtime(_spamDuration);
    _enable = true;
}

void AnimateButton::Pulse(float peak) {
    if (!_enable) return;
    // An inactive button pulses without the guard, so _enable is not left false waiting for a
    // coroutine to set it again.
    if (isActiveAndEnabled()) StartCoroutine(Guard());
    Tween::Sequence()
        .Append(Tween::DOScale(transform(), peak, 0.05f).SetEase(Ease::OutSine))
        .Append(Tween::DOScale(transform(), _scale, 0.15f).SetEase(Ease::InSine))
        .SetUpdate(true)
        .SetTarget(transform())
        .SetLink(gameObject());
}

void AnimateButton::ScaleIn() { Pulse(_scale - 0.2f); }

void AnimateButton::ScaleOut() { Pulse(_scale + 0.2f); }

void AnimateButton::OnPress(bool isPress) {
    Tween::Kill(transform());
    Tween::DOScale(transform(), isPress ? _scale - 0.2f : _scale, isPress ? 0.05f : 0.15f)
        .SetEase(Ease::OutSine)
        .SetUpdate(true);
}
