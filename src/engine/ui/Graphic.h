#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something the UI draws in its rectangle: the base of Image, RawImage and
// Text. Graphics with raycastTarget are what the pointer hits (whatever
// their alpha, so an invisible panel still catches taps).
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    MaterialPtr material;  // null: the renderer's default UI material

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Colour alpha times the canvas groups above.
    float EffectiveAlpha() const;
    // Whether a hit at `canvasPoint` inside the rectangle counts.
    virtual bool IsRaycastLocationValid(glm::vec2 /*canvasPoint*/) const { return true; }
};

}  // namespace Engine
