#pragma once

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace Engine {

// Lighting and fog of the world's scene, shared by every camera. Without a
// Light the scene is lit by `ambientLight` plus a soft default sun.
class RenderSettings : public IWorldSystem {
public:
    explicit RenderSettings(World&) {}
    static RenderSettings& Get() { return World::Current().GetSystem<RenderSettings>(); }

    glm::vec3 ambientLight{0.42f, 0.45f, 0.52f};
    bool fog = true;
    glm::vec3 fogColor{0.55f, 0.78f, 0.95f};
    float fogStartDistance = 45.0f;  // metres from the camera
    float fogEndDistance = 160.0f;
};

}  // namespace Engine
