#pragma once

#include <glm/glm.hpp>

namespace Engine {

class RectTransform;
struct Rect;

// Conversions between screen pixels and UI rectangles, through the scale of
// the rectangle's root canvas.
class RectTransformUtility {
public:
    // The point in the rectangle's own space (relative to its pivot); false
    // when the rectangle is on no canvas or is flattened to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                   glm::vec2* localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint);
    // Screen pixels to the world (canvas) units of the rectangle's canvas.
    static bool ScreenPointToWorldPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                        glm::vec2* worldPoint);
    // The rectangle's bounds in screen pixels (origin at the bottom left):
    // through its root canvas's scale on a screen canvas, through the main
    // camera on a world-space one. False when it is on no canvas, or on a
    // world-space one with no camera or a corner behind the camera.
    static bool ScreenRect(const RectTransform* rect, Rect* screenRect);
};

}  // namespace Engine
