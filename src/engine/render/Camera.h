#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A perspective view from its object's transform, looking along +z (forward).
// The scene is drawn by the main camera: the enabled camera on an active object
// with the lowest depth (the first created among equals).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};
    int depth = 0;

    static Camera* main();

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 viewProjection(float aspect) const { return projectionMatrix(aspect) * worldToCameraMatrix(); }

    // Screen pixels with the origin at the bottom left; z is the distance in
    // front of the camera (negative: behind it). Uses Screen's size unless given.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    // The same for several points at once: the camera's matrices are worked
    // out once for all of them.
    std::array<glm::vec3, 4> WorldToScreenPoints(const std::array<glm::vec3, 4>& world,
                                                 glm::vec2 screenSize) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const;
};

}  // namespace Engine
