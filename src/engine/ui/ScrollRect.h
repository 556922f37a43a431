#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

// A view of a content rectangle larger than its viewport, dragged along the
// enabled axes and held within the content's edges. The normalised position
// runs from 0 (left / bottom edge in view) to 1 (right / top edge in view).
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // defaults to this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    UIEvent<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    bool isDragging() const { return _isDragging; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    RectTransform* ViewRect() const;
    // Content bounds in the viewport's space; false without content.
    bool ContentBounds(glm::vec2& min, glm::vec2& max) const;
    // Moves the content by `delta` viewport units, held inside its edges.
    void MoveContent(glm::vec2 delta);

    bool _isDragging = false;
    glm::vec2 _lastLocal{0.0f};
};

}  // namespace Engine
