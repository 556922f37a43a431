/*
 * Works out where a blob shadow lies, how large and how dark it is, from the height of its object
 * above the ground.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/internal/RenderQueue.h"

namespace Engine {

bool BlobShadow::Evaluate(ShadowDecal& decal) const {
    const glm::vec3 origin = transform()->position() + offset;
    glm::vec3 ground(origin.x, groundHeight, origin.z);
    glm::vec3 normal(0.0f, 1.0f, 0.0f);
    // The object's own colliders contain the ray's start, so it never hits them.
    RaycastHit hit;
    // The extra 0.5 lets ground just past fadeHeight still be hit and then rejected by height,
    // instead of falling back to the groundHeight plane.
    if (useRaycast && Physics::Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), hit, fadeHeight + 0.5f)) {
        ground = hit.point;
        normal = hit.normal;
    }
    const float height = origin.y - ground.y;
    if (height < -0.05f || height > fadeHeight) return false;
    // With the defaults, a height of 3 gives t = 0.5, radius 0.4 and alpha 0.225.
    const float t = std::clamp(height / fadeHeight, 0.0f, 1.0f);
    decal.position = ground + normal * 0.02f;  // lifted against z-fighting
    decal.normal = normal;
    decal.radius = radius * (1.0f - 0.4f * t);
    decal.alpha = opacity * (1.0f - t);
    return decal.alpha > 0.003f;
}

}  // namespace Engine
