#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"

// Colours and common pieces of the popup layouts.
namespace PopupStyle {

inline constexpr glm::vec4 Rgb(unsigned hex, float alpha = 1.0f) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}

inline constexpr glm::vec4 PANEL = Rgb(0xfff6e5);
inline constexpr glm::vec4 PANEL_EDGE = Rgb(0xe8c79a);
inline constexpr glm::vec4 TITLE = Rgb(0x5a3a1a);
inline constexpr glm::vec4 BODY = Rgb(0x7a5a3a);
inline constexpr glm::vec4 GREEN = Rgb(0x4cc35a);
inline constexpr glm::vec4 ORANGE = Rgb(0xff9f1c);
inline constexpr glm::vec4 RED = Rgb(0xe5484d);
inline constexpr glm::vec4 GREY = Rgb(0xb8b0a4);
inline constexpr glm::vec4 GOLD = Rgb(0xffd23f);
inline constexpr glm::vec4 SILVER = Rgb(0xc9ced6);
inline constexpr glm::vec4 BRONZE = Rgb(0xd08a4c);
inline constexpr glm::vec4 WHITE{1.0f};
inline constexpr glm::vec4 SHADOW = Rgb(0x000000, 0.35f);

// The race's controls over the scene: dark see-through panels, bright buttons.
inline constexpr glm::vec4 HUD_PANEL{0.08f, 0.12f, 0.22f, 0.72f};
inline constexpr glm::vec4 HUD_GREEN{0.20f, 0.78f, 0.35f, 1.0f};
inline constexpr glm::vec4 HUD_BLUE{0.18f, 0.52f, 0.95f, 1.0f};
inline constexpr glm::vec4 HUD_ORANGE{1.0f, 0.62f, 0.12f, 1.0f};
inline constexpr glm::vec4 HUD_GOLD{1.0f, 0.84f, 0.2f, 1.0f};
inline constexpr glm::vec4 HUD_FORM_CARD{0.95f, 0.95f, 1.0f, 1.0f};
inline constexpr glm::vec4 HUD_ATTENTION{1.0f, 0.2f, 0.2f, 1.0f};  // the dot on a button with news
inline constexpr glm::vec4 HUD_HINT_HAND{1.0f, 1.0f, 1.0f, 0.85f};
inline constexpr glm::vec4 HUD_DIM{0.0f, 0.0f, 0.0f, 0.6f};  // behind a tutorial's tip
// The zoo's controls over its scene are the race's (HUD_*); its signs and its
// info panel have colours of their own.
inline constexpr glm::vec4 ZOO_NEWS_DOT{0.9f, 0.28f, 0.3f, 1.0f};  // over an enclosure with news
inline constexpr glm::vec4 ZOO_FEED{0.3f, 0.76f, 0.35f, 1.0f};     // the feed button
inline constexpr glm::vec4 ZOO_BANANA{1.0f, 0.85f, 0.23f, 1.0f};   // a feed's "+1" and the feeding bar
inline constexpr glm::vec4 ZOO_PANEL{1.0f, 0.965f, 0.9f, 1.0f};
inline constexpr glm::vec4 ZOO_PREVIEW_FRAME{0.96f, 0.87f, 0.7f, 1.0f};
inline constexpr glm::vec4 ZOO_NAME{0.35f, 0.23f, 0.1f, 1.0f};
inline constexpr glm::vec4 ZOO_LEVEL{0.55f, 0.38f, 0.2f, 1.0f};
inline constexpr glm::vec4 ZOO_STATS{0.2f, 0.6f, 0.25f, 1.0f};
inline constexpr glm::vec4 ZOO_BAR_TRACK{0.8f, 0.72f, 0.6f, 1.0f};
inline constexpr glm::vec4 ZOO_NEXT_LEVEL{0.45f, 0.35f, 0.25f, 1.0f};  // what the next level brings
// The racers' markers on the progress bar, by racer: the player first.
inline constexpr glm::vec4 RACER_MARKERS[3] = {
    {1.0f, 0.85f, 0.1f, 1.0f}, {0.95f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f}};

// A labelled button named `name` under `parent`, centred at `position` from `anchor`.
Engine::Button* LabelButton(Engine::Transform* parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& label,
                            int fontSize = 56);
// A labelled button with an icon before the label (the video mark of a
// rewarded ad, a coin), the two centred together.
Engine::Button* IconLabelButton(Engine::Transform* parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& icon,
                                const std::string& label, int fontSize = 56);
// Puts `icon` before the label of a button made by LabelButton.
void AddIconBeforeLabel(Engine::Button* button, const std::string& icon);
// The round close button in the panel's top-right corner ("BtnClose").
Engine::Button* CloseButton(Engine::Transform* panel);
// Gives `image` a rounded box of corner `radius` pixels as a small nine-sliced
// picture, so large panels cost the picture atlas almost nothing.
void SetRounded(Engine::Image* image, float radius);
// A picture of `size` centred in `parent` (recipe pictures are made at the
// size of their rectangle, so they never go on a stretched one).
Engine::Image* Picture(Engine::Transform* parent, const std::string& name, glm::vec2 size, glm::vec4 color,
                       const std::string& recipe);
// A title label across the top of a panel.
Engine::Text* Title(Engine::Transform* panel, const std::string& text, float y = -90.0f, int fontSize = 72);

}  // namespace PopupStyle
