#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Lines the active children up in a column (vertical) or a row
// (horizontal), top/left first, `spacing` canvas units apart, inside the
// padding. Each child keeps its size unless the group controls and expands
// it; with force-expand the free space is shared between the children's
// slots. Children are anchored to the upper-left corner. The layout runs
// every frame after Update and at once through
// LayoutRebuilder::ForceRebuildLayoutImmediate.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void LateUpdate() override { SetLayout(); }

    bool isVertical() const { return _isVertical; }
    void SetLayout();
    // The size the children need, padding included.
    glm::vec2 preferredSize() const;

protected:
    explicit LayoutGroup(bool isVertical) : _isVertical(isVertical) {}

private:
    bool _isVertical;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

// Sizes its rectangle to the preferred size of the layout group on the same
// object, on the axes asked for (a scroll view's growing content).
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void LateUpdate() override { SetLayout(); }
    void SetLayout();
};

class LayoutRebuilder {
public:
    // Fits and lays out `root` and everything below it now, innermost first,
    // so a popup can read sizes in the frame it filled a list.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace Engine
