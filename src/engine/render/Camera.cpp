/*
 * Picks the main camera and converts between world space and screen pixels. Both directions rest
 * on the same view and projection matrices: Project applies them to a point, and ScreenPointToRay
 * inverts their product. The aspect ratio is taken from the screen size passed in, so its height
 * must not be zero.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"

namespace Engine {

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera in the list when depths are equal.
    for (Camera* c : world->FindObjectsOfType<Camera>())
        if (c->enabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The world is left-handed (+x right, +y up, +z forward); the projection's
    // view space looks along -z, so the view flips z. The flip also turns
    // triangle winding around, which the GL renderer accounts for.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // A point 5 in front of the camera gets view z = -5. The matrix uses position and rotation
    // only, so the object's scale does not affect the view.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, Screen::size());
}

namespace {
glm::vec3 Project(const glm::mat4& worldToCamera, const glm::mat4& projection, const glm::vec3& world,
                  glm::vec2 screenSize) {
    const glm::vec4 view = worldToCamera * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * view;
    // w is zero for a point level with the camera; the small substitute avoids dividing by zero.
    // Behind the camera w is negative and x and y come out mirrored, so callers must check that z
    // is positive before using them.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Maps -1..1 to pixels: ndc.x = 0 on a 1280 wide screen gives 640. Negating view.z makes the
    // distance positive in front.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, -view.z};
}
}  // namespace

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    return Project(worldToCameraMatrix(), projectionMatrix(screenSize.x / screenSize.y), world, screenSize);
}

std::array<glm::vec3, 4> Camera::WorldToScreenPoints(const std::array<glm::vec3, 4>& world,
                                                     glm::vec2 screenSize) const {
    const glm::mat4 worldToCamera = worldToCameraMatrix();
    const glm::mat4 projection = projectionMatrix(screenSize.x / screenSize.y);
    std::array<glm::vec3, 4> screen;
    for (size_t i = 0; i < world.size(); ++i)
        screen[i] = Project(worldToCamera, projection, world[i], screenSize);
    return screen;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const { return ScreenPointToRay(screen, Screen::size()); }

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const {
    const glm::mat4 inverse = glm::inverse(viewProjection(screenSize.x / screenSize.y));
    // The reverse of the mapping in Project: pixel 0 gives -1, the full width gives 1.
    const glm::vec2 ndc = screen / screenSize * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves w different from 1, so both points are divided by it before
    // they are subtracted. The ray starts on the near plane, not at the camera's position.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace Engine
