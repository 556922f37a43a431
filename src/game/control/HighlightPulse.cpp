/*
 * Builds and draws a ring that grows and fades while its animator is in the "Play" state. The
 * animator supplies just the state and its progress; LateUpdate turns these into alpha and scale.
 */
#include "game/control/HighlightPulse.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

using namespace Engine;

HighlightPulse* HighlightPulse::Build(GameObject* go) {
    // Created on the first call and shared by the pulses built later.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("HighlightPulse");
        c->AddState("Idle");
        c->AddTriggerState(STATE, TRIGGER, LENGTH);
        return c;
    }();
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(controller);
    // The ad closes with the clock possibly still held by a popup.
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    Image* ring = UiFactory::AddImage(go, {1.0f, 0.92f, 0.35f, 0.0f}, "ring(14)");
    // Lets pointer presses pass through to the button under the ring.
    ring->raycastTarget = false;
    auto* pulse = go->AddComponent<HighlightPulse>();
    pulse->_animator = animator;
    pulse->_ring = ring;
    return pulse;
}

void HighlightPulse::LateUpdate() {
    Animator* animator = _animator.Get();
    Image* ring = _ring.Get();
    if (!animator || !ring) return;
    const bool playing = animator->IsInState(STATE);
    // At half progress alpha is 0.5 and scale 1.225; outside the state t is 1, with alpha forced
    // to 0.
    const float t = playing ? std::clamp(animator->normalizedTime(), 0.0f, 1.0f) : 1.0f;
    ring->color.a = playing ? 1.0f - t : 0.0f;
    transform()->SetLocalScale(glm::vec3(1.0f + GROWTH * t));
}
