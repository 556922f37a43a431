/*
 * Fills one result slot; a null flag selects the player's layout and ignores the name passed in.
 */
#include "game/screens/PlayerRankInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void PlayerRankInfo::SetPlayerInfo(const std::string& name, std::shared_ptr<Engine::Sprite> flag) {
    Engine::Text* label = _name.Get();
    auto* labelRect = label ? dynamic_cast<Engine::RectTransform*>(label->transform()) : nullptr;
    Engine::Image* image = _flag.Get();
    if (!flag) {
        if (image) image->gameObject()->SetActive(false);
        if (label) label->text = "You";
        if (labelRect) labelRect->SetAnchoredPosition({0.0f, 0.0f});
        return;
    }
    if (image) {
        // An earlier call without a flag may have hidden the image.
        image->gameObject()->SetActive(true);
        image->sprite = std::move(flag);
    }
    if (label) label->text = name;
    // Moves the name 40 to the right of centre to leave room for the flag.
    if (labelRect) labelRect->SetAnchoredPosition({40.0f, 0.0f});
}
