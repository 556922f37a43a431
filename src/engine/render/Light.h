#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

// The scene's directional light (the sun). It shines along its object's
// forward axis; the first enabled light on an active object is used.
class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;

    static Light* main();
    glm::vec3 direction() const;  // towards where the light goes
};

}  // namespace Engine
