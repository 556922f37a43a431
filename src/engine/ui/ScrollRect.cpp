/*
 * Scrolls by moving the content's transform; no scroll offset is stored, and the normalised
 * position is measured afresh from the content's bounds in the viewport's space. Drags and
 * position setters both turn their request into a delta and end in MoveContent, which applies the
 * axis switches, holds the edges and raises onValueChanged. A drag needs OnBeginDrag first, as
 * that sets the point the next delta is measured from.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(transform());
}

bool ScrollRect::ContentBounds(glm::vec2& min, glm::vec2& max) const {
    RectTransform* c = content.Get();
    RectTransform* view = ViewRect();
    if (!c || !view) return false;
    // Going through world space lets the content be scaled or rotated relative to the viewport;
    // the result is its axis-aligned bounds there.
    const glm::mat4 toView = glm::inverse(view->localToWorldMatrix());
    const auto corners = c->GetWorldCorners();
    min = max = glm::vec2(toView * glm::vec4(corners[0], 1.0f));
    for (const auto& corner : corners) {
        const glm::vec2 p(toView * glm::vec4(corner, 1.0f));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    glm::vec2 cMin, cMax;
    RectTransform* view = ViewRect();
    if (!view || !ContentBounds(cMin, cMax)) return glm::vec2(0.0f);
    const Rect v = view->rect();
    glm::vec2 result(0.0f);
    for (int i = 0; i < 2; ++i) {
        const float hidden = (cMax[i] - cMin[i]) - v.size()[i];
        if (hidden <= 0.0f) continue;
        // With the viewport at 0 to 100 and the content at -150 to 250, 300 units are hidden and
        // the position is 150 / 300 = 0.5. An axis where the content fits reports 0.
        result[i] = std::clamp((v.min()[i] - cMin[i]) / hidden, 0.0f, 1.0f);
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    glm::vec2 cMin, cMax;
    RectTransform* view = ViewRect();
    if (!view || !ContentBounds(cMin, cMax)) return;
    const Rect v = view->rect();
    glm::vec2 delta(0.0f);
    for (int i = 0; i < 2; ++i) {
        const float hidden = (cMax[i] - cMin[i]) - v.size()[i];
        if (hidden <= 0.0f) continue;
        // The inverse of normalizedPosition: with 300 units hidden and the viewport starting at 0,
        // position 1 puts the content's minimum at -300.
        const float wantedMin = v.min()[i] - std::clamp(position[i], 0.0f, 1.0f) * hidden;
        delta[i] = wantedMin - cMin[i];
    }
    // Position changes on an axis that is switched off are dropped there.
    MoveContent(delta);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({normalizedPosition().x, value});
}

// Moves the content in the viewport's space and holds it there: on an axis
// where it is larger than the viewport it never uncovers the viewport's
// edges; where it is smaller it sits at the left and at the top, where a
// list starts.
void ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.Get();
    RectTransform* view = ViewRect();
    glm::vec2 cMin, cMax;
    if (!c || !view || !ContentBounds(cMin, cMax)) return;
    // Only the requested movement is dropped; the hold below still corrects this axis.
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    const Rect v = view->rect();
    for (int i = 0; i < 2; ++i) {
        const float size = cMax[i] - cMin[i];
        // For content 400 long in a viewport from 0 to 100, the minimum is held between -300 and
        // 0.
        float newMin = cMin[i] + delta[i];
        if (size > v.size()[i])
            newMin = std::clamp(newMin, v.max()[i] - size, v.min()[i]);
        else
            newMin = i == 1 ? v.max()[i] - size : v.min()[i];
        delta[i] = newMin - cMin[i];
    }
    if (delta == glm::vec2(0.0f)) return;
    const glm::vec2 before = normalizedPosition();
    // Viewport units to world units; the content moves in world space.
    const glm::mat4 viewToWorld = view->localToWorldMatrix();
    // The zero w leaves out the translation, as a delta is a direction and not a point.
    const glm::vec3 worldDelta = glm::vec3(viewToWorld * glm::vec4(delta, 0.0f, 0.0f));
    c->SetPosition(c->position() + worldDelta);
    const glm::vec2 after = normalizedPosition();
    // Content that merely snaps into place on an axis where it fits reads 0 before and after, so
    // listeners hear nothing.
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    RectTransform* view = ViewRect();
    _isDragging =
        view && RectTransformUtility::ScreenPointToLocalPointInRectangle(view, data.position, &_lastLocal);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* view = ViewRect();
    glm::vec2 local;
    if (!_isDragging || !view ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(view, data.position, &local))
        return;
    MoveContent(local - _lastLocal);
    // Stored even when the move was cut short at an edge, so reversing the drag moves the content
    // at once.
    _lastLocal = local;
}

void ScrollRect::OnEndDrag(const PointerEventData&) { _isDragging = false; }

}  // namespace Engine
