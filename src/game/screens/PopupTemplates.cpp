/*
 * Supplies the common pieces of the popups, reads the settings of the results screen, and
 * registers the popup builders. A builder calls MakeFrame first, which fills in the _mask and
 * _panel that Popup animates, and then adds buttons, pictures and a title to the panel it returns.
 * The button helpers build on each other, from IconLabelButton through LabelButton to SetRounded
 * and the press animation. ReadEndViewContent checks values as it reads them and reports a bad one
 * on the node that holds it.
 */
#include "game/screens/PopupTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Icons.h"
#include "game/screens/AnimateButton.h"
#include "game/screens/ChooseModeView.h"
#include "game/screens/Popup.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/UIManager.h"

using Engine::GameObject;
using namespace Engine::UiFactory;

namespace PopupStyle {

namespace {

// Every popup button squashes briefly when clicked.
void AddPressAnimation(Engine::Button* button) {
    auto* animation = button->gameObject()->AddComponent<AnimateButton>();
    animation->_spamDuration = 0.3f;
    Engine::Ref<AnimateButton> bound(animation);
    // Added before the caller gets the button, so this handler is registered ahead of the caller's
    // own. It also runs for key presses, since KeyboardControls::Press invokes the same onClick.
    button->onClick.Add([bound] {
        if (AnimateButton* a = bound.Get()) a->ScaleIn();
    });
}

}  // namespace

Engine::Button* LabelButton(Engine::Transform* parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& label,
                            int fontSize) {
    GameObject* go = Rect(parent, name, anchor, position, size);
    Engine::Button* button = AddButton(go, color, label, fontSize);
    // Relies on AddButton having put an Image on the object, whose picture is replaced here.
    SetRounded(go->GetComponent<Engine::Image>(), 32.0f);
    AddPressAnimation(button);
    return button;
}

// Finds the label by its child name, "Label"; a button without such a child only gains the icon.
void AddIconBeforeLabel(Engine::Button* button, const std::string& icon) {
    auto* rect = static_cast<Engine::RectTransform*>(button->transform());
    // This is the button's real size only under point anchors, which LabelButton gets from Rect.
    const glm::vec2 size = rect->sizeDelta();
    // For a 560 by 140 button the side is 77. The icon is centred at about -214.6 and ends at
    // -176, while the label box is 436.8 wide, centred at 46.2, and starts at -172.2. The two
    // therefore sit side by side with a gap of about 4.
    const float side = size.y * 0.55f;
    // The label keeps the width right of the icon; the pair sits in the middle.
    for (auto& child : button->gameObject()->children())
        if (child->name() == "Label") {
            auto* label = static_cast<Engine::RectTransform*>(child->transform());
            label->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            label->SetSizeDelta({size.x - side * 1.6f, size.y});
            label->SetAnchoredPosition({side * 0.6f, 0.0f});
        }
    Icons::Add(button->transform(), icon, glm::vec2(side), WHITE, {-size.x * 0.5f + side * 0.85f, 0.0f});
}

Engine::Button* IconLabelButton(Engine::Transform* parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, glm::vec4 color, const std::string& icon,
                                const std::string& label, int fontSize) {
    Engine::Button* button = LabelButton(parent, name, anchor, position, size, color, label, fontSize);
    AddIconBeforeLabel(button, icon);
    return button;
}

Engine::Button* CloseButton(Engine::Transform* panel) {
    // The centre lies 30 inside the corner and half the button is 55, so it sticks out 25 past the
    // panel's top and right edges.
    GameObject* go = Rect(panel, "BtnClose", {1.0f, 1.0f}, {-30.0f, -30.0f}, {110.0f, 110.0f});
    Engine::Button* button = AddButton(go, RED, "", 56, "circle");
    Icons::Add(go->transform(), "close", {56.0f, 56.0f});
    AddPressAnimation(button);
    return button;
}

void SetRounded(Engine::Image* image, float radius) {
    // Two corners plus a middle strip of 4 that can stretch: radius 32 gives a picture 68 pixels
    // square.
    const float side = 2.0f * radius + 4.0f;
    const std::string recipe =
        std::string("rounded(").append(std::to_string(static_cast<int>(radius))).append(")");
    auto sprite = std::make_shared<Engine::Sprite>(recipe, glm::vec2(side));
    sprite->recipe = recipe;
    // The border equals the radius on all four sides, which keeps the corners out of the stretched
    // area.
    sprite->border = glm::vec4(radius);
    image->sprite = sprite;
    image->type = Engine::Image::Type::Sliced;
}

Engine::Image* Picture(Engine::Transform* parent, const std::string& name, glm::vec2 size, glm::vec4 color,
                       const std::string& recipe) {
    GameObject* go = Rect(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    Engine::Image* image = nullptr;
    if (recipe.rfind("rounded(", 0) == 0) {
        image = AddImage(go, color);
        // Skips the eight characters of "rounded("; stof then stops at the bracket, so
        // "rounded(56)" gives 56. It throws if no number follows.
        SetRounded(image, std::stof(recipe.substr(8)));
    } else if (recipe.rfind("gradient(", 0) == 0) {
        // A blend only changes downwards: a narrow picture stretched looks the same.
        image = AddImage(go, color);
        auto sprite = std::make_shared<Engine::Sprite>(recipe, glm::vec2(8.0f, 256.0f));
        sprite->recipe = recipe;
        image->sprite = sprite;
    } else {
        image = AddImage(go, color, recipe);
    }
    // Pictures let taps through, so one placed on a button, like the ON pill in the settings, does
    // not block it.
    image->raycastTarget = false;
    return image;
}

Engine::Text* Title(Engine::Transform* panel, const std::string& text, float y, int fontSize) {
    // Anchored to the top edge, so a negative y moves down: the default -90 with a height of 120
    // covers 30 to 150 below the edge.
    GameObject* go = Rect(panel, "Title", {0.5f, 1.0f}, {0.0f, y}, {860.0f, 120.0f});
    Engine::Text* label = AddText(go, text, fontSize, TITLE);
    label->fontStyle = Engine::Text::FontStyle::Bold;
    return label;
}

}  // namespace PopupStyle

namespace PopupTemplates {

// Stretches the root over its parent and adds the backdrop before the panel, so the panel draws on
// top. An empty `background` leaves the panel bare, without an edge, for layouts that draw their
// own.
GameObject* MakeFrame(GameObject& root, Popup* popup, glm::vec2 panelSize, const std::string& background) {
    auto* rect = static_cast<Engine::RectTransform*>(root.transform());
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});

    // The backdrop catches every tap, so nothing behind the popup reacts.
    GameObject* mask = Stretch(root.transform(), "Mask");
    // Starts fully transparent; the entry animations raise the alpha to _targetAlpha.
    popup->_mask = AddImage(mask, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));

    GameObject* panel = Rect(root.transform(), "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, panelSize);
    popup->_panel = panel->AddComponent<Engine::CanvasGroup>();
    if (!background.empty()) {
        // The edge is 16 larger in both directions, which shows as a rim of 8 on each side. It is
        // added first so that the background covers its middle.
        PopupStyle::Picture(panel->transform(), "Edge", panelSize + glm::vec2(16.0f), PopupStyle::PANEL_EDGE,
                            "rounded(56)");
        PopupStyle::Picture(panel->transform(), "Background", panelSize, PopupStyle::PANEL, background);
    }
    return panel;
}

EndViewContent ReadEndViewContent(const Engine::ContentNode& root) {
    EndViewContent content;
    // Rewards keep the order in which they are listed, one for each rank.
    for (const Engine::ContentNode& tier : root["rewardTiers"].Elements())
        content.RewardTiers.push_back(static_cast<int>(tier.ExpectInteger(0, 1000000)));
    if (content.RewardTiers.size() != 3)
        root["rewardTiers"].Fail("expected one reward for each of the 3 ranks");
    for (const Engine::ContentNode& segment : root["wheelSegments"].Elements())
        content.WheelSegments.push_back(static_cast<int>(segment.ExpectInteger(1, 100)));
    if (content.WheelSegments.empty()) root["wheelSegments"].Fail("the wheel needs at least one segment");
    // Zero lets the first range begin at level 1, the lowest start accepted.
    int lastEnd = 0;
    for (const Engine::ContentNode& range : root["unlockRanges"].Elements()) {
        UnlockInfo info;
        const std::string name = range.Get<std::string>("animal");
        if (!Configs::TryParse(name, info.AnimalType))
            range["animal"].Fail("unknown animal \"" + name + "\"");
        info.StartLevel = static_cast<int>(range["startLevel"].ExpectInteger(1, 100000));
        info.EndLevel = static_cast<int>(range["endLevel"].ExpectInteger(1, 100000));
        // Equal start and end levels pass, which makes a range of a single level.
        if (info.EndLevel < info.StartLevel) range["endLevel"].Fail("a range ends before it starts");
        // After a range that ends at 5, a start of 5 fails and 6 passes. Gaps are allowed, so 8
        // passes too.
        if (info.StartLevel <= lastEnd)
            range["startLevel"].Fail("ranges must follow each other without overlap");
        lastEnd = info.EndLevel;
        content.UnlockRanges.push_back(info);
    }
    return content;
}

// The single entry point: it covers the start and results screens directly, the small views
// through BuildMinorViews, and the mode chooser through its own Register.
void Register() {
    using Engine::Prefab;
    using Engine::Resources;
    Resources::RegisterPrefab(UIManager::START_VIEW_PATH, Prefab{"StartView", BuildStartView, true});
    Resources::RegisterPrefab(UIManager::END_VIEW_PATH, Prefab{"EndView", BuildEndView, true});
    BuildMinorViews();
    ChooseModeView::Register();
}

}  // namespace PopupTemplates
