/*
 * Turns a press and drag into a stick input and shows the stick under the finger. The press
 * records its screen position and places the background, each drag measures the offset from that
 * position, and Release resets the input and hides the background. Both pointer-up and disabling
 * end a hold through Release.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

void FloatingJoystick::Awake() {
    if (RectTransform* bg = background.Get()) bg->gameObject()->SetActive(false);
}

void FloatingJoystick::OnDisable() {
    if (_held) Release();
}

float FloatingJoystick::RadiusPixels() const {
    RectTransform* bg = background.Get();
    if (!bg) return 1.0f;
    Canvas* canvas = bg->gameObject()->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    // A background 200 units wide at canvas scale 2 and handleRange 0.5 gives 0.5 * 200 * 2 * 0.5
    // = 100 pixels. The minimum of 1 keeps OnDrag from dividing by zero.
    return std::max(1.0f, 0.5f * bg->size().x * scale * handleRange);
}

void FloatingJoystick::OnPointerDown(const PointerEventData& data) {
    _held = true;
    _pressScreen = data.position;
    _input = glm::vec2(0.0f);
    if (RectTransform* bg = background.Get()) {
        auto* zone = RectTransform::Of(transform());
        glm::vec2 local(0.0f);
        if (zone && RectTransformUtility::ScreenPointToLocalPointInRectangle(zone, data.position, &local)) {
            // The background's anchors sit at the zone's pivot point.
            const glm::vec2 pivotOffset =
                (zone->pivot() - (bg->anchorMin() + bg->anchorMax()) * 0.5f) * zone->size();
            // The offset is zero when the anchors' midpoint equals the zone's pivot; with pivot
            // 0.5, anchors at 0 and a zone 400 wide it is 200.
            bg->SetAnchoredPosition(local + pivotOffset);
        }
        bg->gameObject()->SetActive(true);
    }
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(glm::vec2(0.0f));
    if (GameObject* h = hint.Get()) h->SetActive(false);
    onPress.Invoke();
}

void FloatingJoystick::OnDrag(const PointerEventData& data) {
    if (!_held) return;
    const float radius = RadiusPixels();
    glm::vec2 offset = (data.position - _pressScreen) / radius;
    const float length = glm::length(offset);
    if (length > 1.0f) offset /= length;
    // Only the reported input is zeroed; the knob below still follows small movements.
    _input = glm::length(offset) < deadZone ? glm::vec2(0.0f) : offset;
    if (RectTransform* knob = handle.Get())
        if (RectTransform* bg = background.Get())
            knob->SetAnchoredPosition(offset * 0.5f * bg->size().x * handleRange);
    onDrag.Invoke(_input);
}

void FloatingJoystick::OnPointerUp(const PointerEventData&) {
    if (_held) Release();
}

void FloatingJoystick::Release() {
    // Cleared before the events go out, so a listener that disables this object does not cause a
    // second release.
    _held = false;
    _input = glm::vec2(0.0f);
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(glm::vec2(0.0f));
    if (RectTransform* bg = background.Get()) bg->gameObject()->SetActive(false);
    onRelease.Invoke();
}

}  // namespace Engine
