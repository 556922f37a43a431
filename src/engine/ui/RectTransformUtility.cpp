/*
 * Carries points and bounds between the screen and a rectangle by way of its root canvas. The
 * point conversions build on ScreenPointToWorldPoint, which refuses world-space canvases;
 * ScreenRect handles those too, projecting through the main camera. A call that returns false
 * leaves its output unwritten, so callers must test the result before reading it.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Engine {

bool RectTransformUtility::ScreenPointToWorldPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                                   glm::vec2* worldPoint) {
    if (!rect) return false;
    Canvas* canvas = rect->GetComponentInParent<Canvas>();
    if (!canvas) return false;
    Canvas* root = canvas->rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return false;
    *worldPoint = root->ScreenToCanvas(screenPoint);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              glm::vec2 screenPoint, glm::vec2* localPoint) {
    glm::vec2 world;
    if (!ScreenPointToWorldPoint(rect, screenPoint, &world)) return false;
    const glm::mat4 m = rect->localToWorldMatrix();
    // A scale of zero on x or y makes this determinant zero, and the matrix would then have no
    // inverse.
    if (std::abs(glm::determinant(glm::mat2(m))) < 1e-12f) return false;
    *localPoint = glm::vec2(glm::inverse(m) * glm::vec4(world, 0.0f, 1.0f));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint) {
    glm::vec2 world;
    // The order matters: `world` is uninitialised when the conversion fails, and && then skips the
    // hit test.
    return ScreenPointToWorldPoint(rect, screenPoint, &world) && rect->ContainsWorldPoint(world);
}

bool RectTransformUtility::ScreenRect(const RectTransform* rect, Rect* screenRect) {
    if (!rect) return false;
    Canvas* canvas = rect->GetComponentInParent<Canvas>();
    if (!canvas) return false;
    Canvas* root = canvas->rootCanvas();
    // Inverted limits, so the first corner replaces both.
    glm::vec2 lo(1e30f), hi(-1e30f);
    if (root->renderMode == RenderMode::WorldSpace) {
        const Camera* camera = Camera::main();
        if (!camera) return false;
        for (const glm::vec3& p : camera->WorldToScreenPoints(rect->GetWorldCorners(), Screen::size())) {
            // One corner at or before the near plane fails the whole call, since its projection
            // would spoil the bounds.
            if (p.z <= camera->nearClipPlane) return false;
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
    } else {
        const Rect world = rect->worldRect();
        lo = root->CanvasToScreen(world.min());
        hi = root->CanvasToScreen(world.max());
    }
    *screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

}  // namespace Engine
