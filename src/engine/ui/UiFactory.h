#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

// Shorthands for building UI in code: every screen of the game is laid out
// by builders, so the common shapes live here once.
namespace UiFactory {

// A rectangle under `parent`: anchored at `anchor` (both corners), centred
// at `position` (canvas units from the anchor) with `size`.
GameObject* Rect(Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size);
// A rectangle stretched over its parent's rectangle, inset by `inset` on every side.
GameObject* Stretch(Transform* parent, const std::string& name, float inset = 0.0f);
// A screen-space root canvas with a portrait canvas scaler (1080x1920 matched on `match`).
Canvas* RootCanvas(const std::string& name, int sortingOrder, float match = 0.5f);

Image* AddImage(GameObject* go, glm::vec4 color, const std::string& recipe = "");
Text* AddText(GameObject* go, const std::string& text, int fontSize, glm::vec4 color = glm::vec4(1.0f),
              TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a background image and a centred label (empty: no label).
Button* AddButton(GameObject* go, glm::vec4 color, const std::string& label = "", int fontSize = 48,
                  const std::string& recipe = "");

// The first active button named `name` at or below `root`, depth first.
Button* FindButton(GameObject* root, const std::string& name);

}  // namespace UiFactory
}  // namespace Engine
