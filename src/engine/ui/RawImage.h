#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// A texture (or just a material, like the splash wipe) drawn in the rectangle.
class RawImage : public Graphic {
public:
    TextureRef texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine
