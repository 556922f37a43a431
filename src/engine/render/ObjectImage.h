#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Camera;
class GameObject;

// A UI picture of live 3D objects: every frame it is drawn, `subject` (and
// its children) is rendered through `lens` into a cell of the picture atlas
// of `resolution` pixels, so a model that moves or turns shows it. The lens
// camera stays disabled (never the main camera); the subject is best placed
// where the main camera cannot see it.
class ObjectImage : public RawImage {
public:
    Ref<Camera> lens;
    Ref<GameObject> subject;
    glm::vec2 resolution{256.0f, 256.0f};

    // Renders the subject now; false without a renderer that draws (the
    // rectangle then shows nothing).
    bool Refresh();

private:
    Sprite _picture;
};

}  // namespace Engine
