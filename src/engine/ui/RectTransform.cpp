/*
 * Works out a rectangle from its anchors, sizeDelta and pivot, walking up the parents on each
 * request; no size is cached. Only the pivot's local position is stored, in the base Transform,
 * and the anchored position is derived from it. A resized or re-anchored parent would therefore
 * change the anchored positions below it, so the layout setters go through ChangeLayout, which
 * notes them first and writes them back. Hit tests and bounds start from the four world corners.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

namespace {
// This rectangle and every rectangle below it, parents before children.
void CollectRects(RectTransform* rt, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
    out.emplace_back(rt, rt->anchoredPosition());
    // A child that is a plain Transform ends the descent: rectangles under it see an empty parent,
    // so their anchor points cannot shift.
    for (int i = 0; i < rt->childCount(); ++i)
        if (auto* child = RectTransform::Of(rt->GetChild(i))) CollectRects(child, out);
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

Rect RectTransform::ParentRect() const {
    if (auto* p = RectTransform::Of(parent())) return p->rect();
    return Rect{};
}

Rect RectTransform::rect() const {
    const Rect parentRect = ParentRect();
    // A parent 400 wide, anchors 0.25 and 0.75 and a sizeDelta of 20 give 200 + 20 = 220; with
    // pivot 0.5 the left edge is at -110.
    const glm::vec2 size = (_anchorMax - _anchorMin) * parentRect.size() + _sizeDelta;
    const glm::vec2 origin = -_pivot * size;
    return Rect{origin.x, origin.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const glm::vec2 boxMin = parentRect.min() + parentRect.size() * _anchorMin;
    const glm::vec2 boxMax = parentRect.min() + parentRect.size() * _anchorMax;
    return boxMin + (boxMax - boxMin) * _pivot;
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(localPosition()) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    const glm::vec2 p = AnchorReference(ParentRect()) + position;
    SetLocalPosition({p.x, p.y, localPosition().z});
}

template <class F>
void RectTransform::ChangeLayout(F&& change) {
    std::vector<std::pair<RectTransform*, glm::vec2>> saved;
    // Must be read before the change: afterwards the same local position can give a different
    // anchored position.
    CollectRects(this, saved);
    change();
    CountLocalChange();
    for (auto& [rt, anchored] : saved) rt->SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    if (size == _sizeDelta) return;
    ChangeLayout([&] { _sizeDelta = size; });
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    if (anchor == _anchorMin) return;
    ChangeLayout([&] { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    if (anchor == _anchorMax) return;
    ChangeLayout([&] { _anchorMax = anchor; });
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    if (anchorMin == _anchorMin && anchorMax == _anchorMax) return;
    ChangeLayout([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
    });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (pivot == _pivot) return;
    // The anchored position stays, so the rectangle itself shifts: 100 wide on a single anchor
    // point, a pivot going from 0.5 to 0 moves it 50 to the right.
    ChangeLayout([&] { _pivot = pivot; });
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    const glm::vec2 delta = offset - offsetMin();
    // Moves the pivot by the share that holds the upper-right edges still: sizeDelta 100, pivot
    // 0.5, anchored 0 and a new offset of -30 give delta 20, sizeDelta 80 and anchored 10, so the
    // edges lie at -30 and 50.
    const glm::vec2 anchored = anchoredPosition() + delta * (glm::vec2(1.0f) - _pivot);
    SetSizeDelta(_sizeDelta - delta);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 delta = offset - offsetMax();
    // Here the lower-left edges stay, so the pivot moves by its own fraction of the delta.
    const glm::vec2 anchored = anchoredPosition() + delta * _pivot;
    SetSizeDelta(_sizeDelta + delta);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 delta = _sizeDelta;
    // With anchors 0 and 1 in a parent 400 wide, a size of 300 needs a sizeDelta of -100.
    delta[i] = size - ParentRect().size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = localToWorldMatrix();
    auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {world(r.x, r.y), world(r.x, r.y + r.height), world(r.x + r.width, r.y + r.height),
            world(r.x + r.width, r.y)};
}

Rect RectTransform::worldRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Point in the (possibly rotated, mirrored or squashed) quadrilateral of the
// corners: on the same side of all four edges. A rectangle scaled to nothing
// is never hit.
bool RectTransform::ContainsWorldPoint(glm::vec2 point) const {
    const auto corners = GetWorldCorners();
    const glm::vec2 c[4] = {corners[0], corners[1], corners[2], corners[3]};
    // The cross product of the diagonals is twice the signed area. The corners run clockwise, so
    // it is negative unless the rectangle is mirrored; `sign` lets one test serve both.
    const float area = Cross(c[2] - c[0], c[3] - c[1]);
    if (std::abs(area) < 1e-6f) return false;
    const float sign = area < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 edge = c[(i + 1) % 4] - c[i];
        if (sign * Cross(edge, point - c[i]) < -1e-4f) return false;
    }
    return true;
}

}  // namespace Engine
