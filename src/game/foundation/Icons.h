#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Sprite.h"

namespace Engine {
class ContentNode;
class Image;
class Transform;
}  // namespace Engine

// The icons of the game's buttons (retry, gear, paw, the video mark of a
// rewarded ad, ...), drawn as vector shapes from content/UI/Icons.json at the
// size they are shown, so they stay sharp on every screen.
namespace Icons {

inline constexpr const char* CONTENT_PATH = "UI/Icons";

// A picture recipe written in content: a recipe string, or a list of vector
// shapes (see VectorPicture). A recipe that does not draw fails at the node,
// naming the file, the line and what is wrong.
std::string ReadRecipe(const Engine::ContentNode& node);

// The recipe of an icon; empty, with one error naming the icon, when the set
// has no such icon or the set itself is broken.
std::string Recipe(const std::string& name);
// The icon as a sprite of `pixels`, shared by every image of that size.
Engine::SpritePtr Sprite(const std::string& name, glm::vec2 pixels);
// An image of the icon of `size` canvas units under `parent`, centred at
// `position` from the parent's centre, tinted by `color` (icons drawn in
// white take the tint; coloured ones are shown as drawn with white).
// It never takes a tap: the button under it does.
Engine::Image* Add(Engine::Transform* parent, const std::string& name, glm::vec2 size,
                   glm::vec4 color = glm::vec4(1.0f), glm::vec2 position = glm::vec2(0.0f));

}  // namespace Icons
