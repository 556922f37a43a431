/*
 * Picks the scene's light by searching the current World on each call and returning the first
 * enabled one, or null.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

Light* Light::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    for (Light* light : world->FindObjectsOfType<Light>())
        if (light->enabled()) return light;
    return nullptr;
}

glm::vec3 Light::direction() const { return transform()->forward(); }

}  // namespace Engine
