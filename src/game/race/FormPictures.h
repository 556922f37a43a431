#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace Engine {
class GameObject;
struct Prefab;
class Sprite;
}  // namespace Engine

class SkinGroupSO;

// Pictures of the animals as the player sees them, rendered from their models
// into the picture atlas the first time each is drawn, and again whenever the
// atlas was flushed: so start-up renders nothing and the pictures of a session
// never take more than the atlas. Without a renderer that draws (headless)
// the sprites keep their colour cards.
//
// A skin's pictures: `GetPreview(level)` is the form in that zoo level's
// material (the form buttons, the roll, the zoo's info panel: use it as it
// is), `GetUnlockIcon(0)` the form in its first material and
// `GetUnlockIcon(1)` its dark silhouette, which the results' unlock progress
// fills in colour.
namespace FormPictures {

// Gives every preview and unlock sprite of the group its draw function.
void Attach(SkinGroupSO& group);

// Renders an instance of `prefab` into `sprite` from the three-quarter side
// view every picture shares, after `prepare` has dressed it (a material, a
// pose); the instance is gone afterwards; with `fill`, what it covers in that
// colour. False when nothing could be drawn.
bool RenderPrefab(Engine::Sprite& sprite, const Engine::Prefab& prefab,
                  const std::function<void(Engine::GameObject&)>& prepare = {},
                  const std::optional<glm::vec4>& fill = std::nullopt);

// Every mesh of `root` in a plain dark material without an ink line, for a
// silhouette: drawn with the silhouette fill, it keeps just the meshes' outline.
void MakeSilhouette(Engine::GameObject& root);

}  // namespace FormPictures
