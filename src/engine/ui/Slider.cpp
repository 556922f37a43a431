/*
 * Holds a value between two bounds and shows it by re-anchoring the fill and handle rectangles.
 * Setters and pointer input all end in Set, which limits the value, refreshes the visuals and then
 * notifies. Presses and drags set the value from the pointer's place along the slider, not from
 * its movement.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

void Slider::SetMinValue(float value) {
    _minValue = value;
    // Applies the new bound to the present value: lowering the maximum to 5 turns a value of 8
    // into 5 and raises the event.
    Set(_value, true);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    const float range = _maxValue - _minValue;
    // Equal bounds give 0 instead of a division by zero. Swapped bounds work, as both differences
    // change sign.
    return std::abs(range) < 1e-9f ? 0.0f : std::clamp((_value - _minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    Set(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f), true);
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs its limits in order, and the minimum may be above the maximum.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    float v = std::clamp(value, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    const bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    // Comes last, so a listener already sees the new value and visuals.
    if (changed && notify) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        // The cross axis stays fully stretched. At 0.25 the fill spans 0 to 0.25, or 0.75 to 1
        // when reversed.
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Equal anchors make a point on this axis, so the handle's length comes from its sizeDelta
        // alone.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    auto* rt = RectTransform::Of(transform());
    glm::vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, &local)) return;
    const Rect r = rt->rect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float extent = horizontal ? r.width : r.height;
    if (extent <= 0.0f) return;
    // r.x is the left edge relative to the pivot: 200 wide with pivot 0.5, local x 50 gives 150 /
    // 200 = 0.75, or 0.25 right to left. Points past the ends are clamped by SetNormalizedValue.
    float n = horizontal ? (local.x - r.x) / extent : (local.y - r.y) / extent;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace Engine
