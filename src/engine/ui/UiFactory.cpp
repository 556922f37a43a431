#include "engine/ui/UiFactory.h"

#include <memory>

#include "engine/ui/CanvasScaler.h"

namespace Engine::UiFactory {

GameObject* Rect(Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent, true);
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

GameObject* Stretch(Transform* parent, const std::string& name, float inset) {
    GameObject* go = GameObject::Create(name, parent, true);
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({-2.0f * inset, -2.0f * inset});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return go;
}

Canvas* RootCanvas(const std::string& name, int sortingOrder, float match) {
    GameObject* go = GameObject::Create(name, nullptr, true);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = match;
    return canvas;
}

Image* AddImage(GameObject* go, glm::vec4 color, const std::string& recipe) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    if (!recipe.empty()) {
        auto sprite = std::make_shared<Sprite>(recipe, static_cast<RectTransform*>(go->transform())->sizeDelta());
        sprite->recipe = recipe;
        image->sprite = sprite;
    }
    return image;
}

Text* AddText(GameObject* go, const std::string& text, int fontSize, glm::vec4 color, TextAnchor alignment) {
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

Button* AddButton(GameObject* go, glm::vec4 color, const std::string& label, int fontSize, const std::string& recipe) {
    Image* background = AddImage(go, color, recipe);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = background;
    if (!label.empty()) AddText(Stretch(go->transform(), "Label"), label, fontSize);
    return button;
}

}  // namespace Engine::UiFactory
