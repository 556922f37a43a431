#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace Engine {

// The transform of a UI element: a rectangle placed by anchors in its
// parent's rectangle. Units are canvas (reference) pixels, y up.
//
// The anchors are fractions of the parent's rectangle; the anchored position
// is the offset of the pivot from the anchor point (the anchors' box, at the
// pivot's fraction); the size is the anchors' box plus sizeDelta. The local
// position of the Transform holds the resulting pivot point in the parent's
// space, so position, rotation and scale tweens and the world matrix work
// on UI objects as on any other. Resizing or re-anchoring a rectangle keeps
// the anchored positions of everything inside it, as a layout should.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() { _isRect = true; }
    // The transform as a RectTransform, or null: what a dynamic_cast says, at
    // the cost of a flag (UI layout asks this of every parent on the way up).
    static RectTransform* Of(Transform* t) {
        return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && t->isRectTransform() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 size);
    glm::vec2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    glm::vec2 pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);

    // The edges' offsets from the anchors' box (lower-left and upper-right).
    // Both zero with anchors (0,0)-(1,1): the rectangle fills its parent.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(glm::vec2 offset);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(glm::vec2 offset);
    // Sets the size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own space, relative to the pivot.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // The four corners in world (canvas) units: lower-left, upper-left,
    // upper-right, lower-right; parents' positions, rotations and scales applied.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The bounds of the world corners.
    Rect worldRect() const;
    // Whether a point in world (canvas) units falls on the rectangle, exact
    // for rotated and scaled rectangles.
    bool ContainsWorldPoint(glm::vec2 point) const;

    // The parent's rectangle (empty at the origin when there is no UI parent).
    Rect ParentRect() const;

private:
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    // Applies a change that may move or resize this rectangle, keeping the
    // anchored position of this rectangle and of everything inside it.
    template <class F>
    void ChangeLayout(F&& change);

    glm::vec2 _sizeDelta{100.0f, 100.0f};
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
};

}  // namespace Engine
