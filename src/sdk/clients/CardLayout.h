#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace Engine {
class GameObject;
class Transform;
class Text;
class Button;
}  // namespace Engine

namespace QuillmoorSDK {

// Builds the full-screen cards the local services put in front of the game
// (ad and consent cards) with the engine's UI widgets, on the portrait
// reference canvas of 1080x1920 units.
class CardLayout {
public:
    // Above every screen of the game, splash included.
    static constexpr int SORTING_ORDER = 32000;
    // Banner and MREC views: above the game, below the full-screen cards.
    static constexpr int AD_VIEW_SORTING_ORDER = 31000;

    // Makes `root` (a UI object) a screen-space canvas with a scaler and a
    // full-screen backdrop that catches every touch.
    static void MakeCanvas(Engine::GameObject& root, const glm::vec4& backdrop);
    // A persistent labelled rectangle of `size` canvas units at the top,
    // centre or bottom of the screen (its anchor), for a banner or MREC view;
    // tapping it runs `onClick`.
    static Engine::GameObject* MakeAdView(const std::string& label, glm::vec2 anchor, glm::vec2 size,
                                          std::function<void()> onClick);
    // A label centred at `center` (canvas units from the screen centre).
    static Engine::Text* AddText(Engine::Transform* parent, const std::string& name, const std::string& text,
                                 glm::vec2 center, glm::vec2 size, int fontSize);
    // A coloured button with a label, running `onClick` when pressed.
    static Engine::Button* AddButton(Engine::Transform* parent, const std::string& name,
                                     const std::string& label, glm::vec2 center, glm::vec2 size,
                                     const glm::vec4& color, std::function<void()> onClick);
};

}  // namespace QuillmoorSDK
