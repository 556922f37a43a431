/*
 * Builds UI objects for callers to finish setting up: the rectangle builders create a GameObject
 * with a RectTransform, and the Add functions put components on one that already exists. Size an
 * object before giving it a picture, because AddImage reads its size delta to choose the sprite.
 * Sprites with the same recipe and pixel size are shared through one cache, so changing a sprite
 * changes it for every image that uses it.
 */
#include "engine/ui/UiFactory.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/ui/CanvasScaler.h"

namespace Engine::UiFactory {

GameObject* Rect(Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size) {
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
    // With the anchors on the parent's corners, the size delta is added to the parent's size: an
    // inset of 10 gives -20 on each axis.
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

namespace {
constexpr float kMaxPictureSide = 256.0f;  // pixels; larger shapes are stretched or sliced

// One small picture per recipe and size, shared by every image that uses it.
// A rounded box is drawn once at the size of its corners and sliced, so it
// keeps its corners at any size.
SpritePtr SharedSprite(const std::string& recipe, glm::vec2 size) {
    static std::map<std::string, SpritePtr> cache;
    // A 600x40 shape gets a 256x40 picture. A stretched object's size delta is zero or negative
    // for insets of 0 or more, so it gets the 8-pixel minimum.
    glm::vec2 pixels = glm::clamp(glm::round(size), glm::vec2(8.0f), glm::vec2(kMaxPictureSide));
    float radius = 0.0f;
    if (recipe.rfind("rounded(", 0) == 0) {
        radius = std::stof(recipe.substr(8));
        // Radius 24 gives 52 pixels a side, whatever the object's size; the 25-pixel borders set
        // below leave 2 pixels in the middle to stretch.
        pixels = glm::vec2(2.0f * radius + 4.0f);
    } else if (recipe == "circle" || recipe.rfind("ring(", 0) == 0) {
        pixels = glm::vec2(std::min(pixels.x, pixels.y));
    }
    const std::string key = recipe + "@" + std::to_string(static_cast<int>(pixels.x)) + "x" +
                            std::to_string(static_cast<int>(pixels.y));
    // A new key inserts a null pointer, and the reference lets the assignment below fill that
    // cache entry in place.
    SpritePtr& sprite = cache[key];
    if (!sprite) {
        sprite = std::make_shared<Sprite>(recipe, pixels);
        sprite->recipe = recipe;
        if (radius > 0.0f) sprite->border = glm::vec4(radius + 1.0f);
    }
    return sprite;
}
}  // namespace

Image* AddImage(GameObject* go, glm::vec4 color, const std::string& recipe) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    if (!recipe.empty()) {
        image->sprite = SharedSprite(recipe, static_cast<RectTransform*>(go->transform())->sizeDelta());
        // Only rounded recipes with a positive radius have borders here; other pictures keep the
        // image's default type.
        if (glm::any(glm::greaterThan(image->sprite->border, glm::vec4(0.0f))))
            image->type = Image::Type::Sliced;
    }
    return image;
}

Text* AddText(GameObject* go, const std::string& text, int fontSize, glm::vec4 color, TextAnchor alignment) {
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Labels don't catch the pointer, so a press on a button's text reaches the background behind
    // it.
    label->raycastTarget = false;
    return label;
}

Button* AddButton(GameObject* go, glm::vec4 color, const std::string& label, int fontSize,
                  const std::string& recipe) {
    Image* background = AddImage(go, color, recipe);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = background;
    if (!label.empty()) AddText(Stretch(go->transform(), "Label"), label, fontSize);
    return button;
}

Button* FindButton(GameObject* root, const std::string& name) {
    // An inactive object ends the search of its whole branch.
    if (!root || !root->activeInHierarchy()) return nullptr;
    // A matching name without a Button doesn't stop the search; the children are still tried.
    if (root->name() == name)
        if (auto* button = root->GetComponent<Button>()) return button;
    for (auto& child : root->children())
        if (Button* found = FindButton(child.get(), name)) return found;
    return nullptr;
}

}  // namespace Engine::UiFactory
