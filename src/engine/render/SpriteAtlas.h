#pragma once

#include <optional>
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
// (form and pet pictures). Both live in cells of the picture atlas; a
// sprite's texture names the atlas generation its pixels belong to, and a
// sprite whose generation has passed (the atlas was flushed) is made again
// the next time it is drawn.
class SpriteAtlas {
public:
    // A sprite of `size` pixels whose picture is made from `recipe` the
    // first time it is drawn.
    static SpritePtr CreateProcedural(std::string name, glm::vec2 size, std::string recipe);
    // Renders `roots` (and their children) through `camera` into the
    // sprite's cell, now, while the objects exist: the cell it already has in
    // the current atlas, else a new one of the sprite's size. False, leaving
    // the sprite without pixels, on the headless renderer or when the atlas
    // is full (it is flushed at the next frame). With `fill`, the picture is
    // what the objects cover in that one colour: their silhouette.
    static bool RenderObjects(Sprite& sprite, const Camera& camera, const std::vector<GameObject*>& roots,
                              const std::optional<glm::vec4>& fill = std::nullopt);
    // The same through a camera of its own looking along `viewDirection`,
    // placed so the objects' meshes fill the picture.
    static bool RenderFitted(Sprite& sprite, const std::vector<GameObject*>& roots, glm::vec3 viewDirection,
                             float fieldOfView = 20.0f, const std::optional<glm::vec4>& fill = std::nullopt);
    // Makes the picture of a sprite when it has none for the current atlas,
    // by its draw function (with a renderer that draws) or else its recipe;
    // true when the sprite has pixels to draw. A bad recipe is logged once,
    // naming the sprite, and the sprite is drawn as a plain box.
    static bool Resolve(Sprite& sprite);
    // True while a picture waits for the atlas to be flushed: a sprite that
    // did not resolve then is left out of this frame rather than drawn blank.
    static bool IsWaitingForSpace();
    // Start of a frame's drawing: flushes the atlas when a picture did not
    // fit in the last one. True when it did.
    static bool BeginFrame();
    // The renderer that draws pictures of objects (the app's); null: none.
    static void SetRenderer(Renderer* renderer);
    static bool CanRenderObjects();
};

}  // namespace Engine
