/*
 * Lines up child rectangles in a row or column and fits a rectangle to the size its children need.
 * Rebuild drives both depth first: child subtrees, then the object's enabled fitter, then its
 * enabled group. One code path serves both directions by indexing vectors with a main and a cross
 * axis, 0 for x and 1 for y.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// Tests the child's own active flag, so the result does not depend on whether a parent is
// inactive.
std::vector<RectTransform*> LayoutChildren(const Transform* t, bool reverse) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < t->childCount(); ++i) {
        auto* rt = RectTransform::Of(t->GetChild(i));
        if (rt && rt->gameObject()->activeSelf()) out.push_back(rt);
    }
    if (reverse) std::reverse(out.begin(), out.end());
    return out;
}
}  // namespace

glm::vec2 LayoutGroup::preferredSize() const {
    const int main = _isVertical ? 1 : 0;
    const int cross = 1 - main;
    const auto children = LayoutChildren(transform(), reverseArrangement);
    glm::vec2 size(0.0f);
    for (RectTransform* child : children) {
        const glm::vec2 s = child->size();
        size[main] += s[main];
        size[cross] = std::max(size[cross], s[cross]);
    }
    // The count is unsigned, so subtracting 1 from an empty list would wrap round.
    if (!children.empty()) size[main] += spacing * static_cast<float>(children.size() - 1);
    size.x += padding.left + padding.right;
    size.y += padding.top + padding.bottom;
    return size;
}

// Works in "layout space": x to the right from the left edge, y downwards
// from the top edge, as a column or a row reads.
void LayoutGroup::SetLayout() {
    auto* self = RectTransform::Of(transform());
    if (!self) return;
    const int main = _isVertical ? 1 : 0;
    const int cross = 1 - main;
    const auto children = LayoutChildren(self, reverseArrangement);
    if (children.empty()) return;

    const Rect r = self->rect();
    const glm::vec2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
    const glm::vec2 start(padding.left, padding.top);
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const float align[2] = {AnchorFractionX(childAlignment), AnchorFractionDown(childAlignment)};

    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) total += child->size()[main];
    // Children that need more room than there is leave no free space; they keep their sizes and
    // run past the end.
    const float free = std::max(0.0f, inner[main] - total);
    // With 300 units inside, two children of 100 and spacing 20, the total is 220 and 80 is free.
    // Expanding gives each slot 40 more; otherwise a centred group starts 40 in.
    const float share = expand[main] ? free / static_cast<float>(children.size()) : 0.0f;
    float cursor = start[main] + (expand[main] ? 0.0f : free * align[main]);

    for (RectTransform* child : children) {
        glm::vec2 size = child->size();
        const float slot = size[main] + share;
        if (control[main]) size[main] = slot;
        if (control[cross] && expand[cross]) size[cross] = inner[cross];

        glm::vec2 topLeft;
        // A child that fills its slot gets no shift here; one that keeps its own size is aligned
        // within the slot.
        topLeft[main] = cursor + (slot - size[main]) * align[main];
        topLeft[cross] = start[cross] + (inner[cross] - size[cross]) * align[cross];
        cursor += slot + spacing;

        // Anchored at the parent's upper-left corner; y runs down in layout space.
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSizeDelta(size);
        const glm::vec2 pivot = child->pivot();
        // Converts a top-left corner to a pivot position with y up: corner (10, 20), size 100 by
        // 50 and a centred pivot give (60, -45).
        child->SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y)});
    }
}

void ContentSizeFitter::SetLayout() {
    auto* self = RectTransform::Of(transform());
    auto* group = GetComponent<LayoutGroup>();
    // The preferred size comes from the group on the same object, so a fitter without one changes
    // nothing.
    if (!self || !group) return;
    const glm::vec2 preferred = group->preferredSize();
    if (horizontalFit == FitMode::PreferredSize)
        self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize)
        self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

namespace {
void Rebuild(RectTransform* rt) {
    // Children come first because a parent's preferred size adds up theirs. The fitter runs before
    // the group because SetLayout divides the rectangle that the fitter has just sized.
    for (int i = 0; i < rt->childCount(); ++i)
        if (auto* child = RectTransform::Of(rt->GetChild(i))) Rebuild(child);
    if (auto* fitter = rt->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->SetLayout();
    if (auto* group = rt->GetComponent<LayoutGroup>(); group && group->enabled()) group->SetLayout();
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) Rebuild(root);
}

}  // namespace Engine
