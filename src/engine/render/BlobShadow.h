#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

struct ShadowDecal;

// A soft dark disc on the ground under its object, in place of real shadows.
// The ground is found by a ray cast straight down, or, with `useRaycast` off
// (or when the ray finds nothing), taken as the plane y = `groundHeight`. The
// disc fades out and shrinks as the object rises above the ground.
class BlobShadow : public Component {
public:
    float radius = 0.5f;      // metres, on the ground
    float opacity = 0.45f;    // 0..1 at zero height
    float fadeHeight = 6.0f;  // metres above the ground where it has faded out
    bool useRaycast = true;
    float groundHeight = 0.0f;  // metres, world y
    glm::vec3 offset{0.0f};     // from the object's position, world axes

    // Where the disc lies this frame; false when it is not to be drawn.
    bool Evaluate(ShadowDecal& decal) const;
};

}  // namespace Engine
