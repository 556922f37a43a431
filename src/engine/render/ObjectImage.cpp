/*
 * Renders a live object through a camera into an atlas picture, then shows that picture's texture
 * as the UI image's own.
 */
#include "engine/render/ObjectImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"

namespace Engine {

bool ObjectImage::Refresh() {
    Camera* camera = lens.Get();
    GameObject* model = subject.Get();
    if (!camera || !model || !model->activeInHierarchy()) return false;
    // Compared on every call, so a changed `resolution` takes effect at the next refresh.
    if (_picture.size != resolution) {
        _picture = Sprite(gameObject()->name(), resolution);
    }
    if (!SpriteAtlas::RenderObjects(_picture, *camera, {model})) return false;
    texture = _picture.texture;
    return true;
}

}  // namespace Engine
