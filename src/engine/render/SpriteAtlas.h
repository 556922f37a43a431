#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Sprite.h"

namespace Engine {

class Camera;
class GameObject;
class Renderer;

// The game's generated pictures: sprites drawn from recipes (rounded boxes,
// circles, flags; see PictureGenerator) and sprites rendered from 3D objects
// (form previews). Both live in cells of the picture atlas; a sprite's
// texture names the atlas generation its pixels belong to.
class SpriteAtlas {
public:
    // A sprite of `size` pixels whose picture is made from `recipe` the
    // first time it is drawn.
    static SpritePtr CreateProcedural(std::string name, glm::vec2 size, std::string recipe);
    // Renders `roots` (and their children) through `camera` into a new cell
    // of the sprite's size, now, while the objects exist. False, leaving the
    // sprite without pixels, on the headless renderer or when the atlas is full.
    static bool RenderObjects(Sprite& sprite, const Camera& camera, const std::vector<GameObject*>& roots);
    // Makes the picture of a recipe sprite when it has none for the current
    // atlas; true when the sprite has pixels to draw. A bad recipe is logged
    // once, naming the sprite, and the sprite is drawn as a plain box.
    static bool Resolve(Sprite& sprite);
    // The renderer that draws pictures of objects (the app's); null: none.
    static void SetRenderer(Renderer* renderer);
};

}  // namespace Engine
