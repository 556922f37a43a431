#pragma once

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace Engine {

// The transform of a UI element: a rectangle placed by anchors in its
// parent's rectangle. Units are canvas (reference) pixels, y up.
class RectTransform : public Transform {
public:
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
};

}  // namespace Engine
