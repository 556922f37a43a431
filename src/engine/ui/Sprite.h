#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace Engine {

// Where a picture lives on the graphics side; the renderer fills it in when
// it uploads or generates the picture. id -1: not uploaded yet.
struct TextureRef {
    int id = -1;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture fractions
    bool IsValid() const { return id >= 0; }
};

// A picture for UI images. Generated pictures carry a recipe the renderer's
// picture generator understands (a rounded box, a flag's colours) or a draw
// function that renders them from 3D objects (a form's picture); either makes
// the pixels the first time the sprite is drawn, and again after the picture
// atlas was flushed.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name, glm::vec2 size) : name(std::move(name)), size(size) {}

    std::string name;
    glm::vec2 size{0.0f};    // pixels; what SetNativeSize uses
    glm::vec4 border{0.0f};  // pixels kept unstretched in sliced images: left, bottom, right, top
    TextureRef texture;
    std::string recipe;  // empty for pictures loaded from files
    // Renders the picture into the atlas (SpriteAtlas::RenderObjects); false
    // when it cannot, and the recipe, if any, is drawn instead.
    std::function<bool(Sprite&)> draw;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Engine
