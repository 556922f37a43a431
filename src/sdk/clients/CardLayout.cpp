/*
 * Assembles canvases, labels and buttons from engine UI components for the ad and consent cards
 * and the small ad views. MakeCanvas prepares a caller's root object, after which AddText and
 * AddButton hang centred widgets under it; MakeAdView creates a root of its own and returns it.
 * The returned pointers let a caller adjust a widget, as the ad view does with its label colour.
 */
#include "sdk/clients/CardLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace QuillmoorSDK {

namespace {
// Both anchors sit at the parent's middle, so `center` is an offset from there and `size` is the
// full size: y 760 with height 80 spans 720 to 800. The cast is unchecked, so `go` must be a UI
// object.
Engine::RectTransform* Place(Engine::GameObject* go, glm::vec2 center, glm::vec2 size) {
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(center);
    return rect;
}
}  // namespace

void CardLayout::MakeCanvas(Engine::GameObject& root, const glm::vec4& backdrop) {
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->sortingOrder = SORTING_ORDER;
    // The whole card fits on every screen shape, 4:3 to 19.5:9.
    root.AddComponent<Engine::CanvasScaler>()->screenMatchMode =
        Engine::CanvasScaler::ScreenMatchMode::Expand;
    Engine::GameObject* back = Engine::GameObject::Create("Backdrop", root.transform(), true);
    auto* rect = static_cast<Engine::RectTransform*>(back->transform());
    // Anchors at opposite corners with zero offsets stretch the backdrop over the whole canvas,
    // whatever its size.
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect->SetOffsetMin(glm::vec2(0.0f));
    rect->SetOffsetMax(glm::vec2(0.0f));
    auto* image = back->AddComponent<Engine::Image>();
    image->color = backdrop;
    image->raycastTarget = true;
}

Engine::GameObject* CardLayout::MakeAdView(const std::string& label, glm::vec2 anchor, glm::vec2 size,
                                           std::function<void()> onClick) {
    Engine::GameObject* root = Engine::GameObject::Create("TestAdView", nullptr, true);
    // Keeps the view across scene loads, so it stays until the returned root is destroyed.
    Engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = AD_VIEW_SORTING_ORDER;
    root->AddComponent<Engine::CanvasScaler>();
    Engine::GameObject* view = Engine::GameObject::Create("View", root->transform(), true);
    auto* rect = static_cast<Engine::RectTransform*>(view->transform());
    rect->SetAnchors(anchor, anchor);
    // The pivot equals the anchor, so the view touches its screen edge from inside: anchored at
    // (0.5, 0), a view 100 units high covers 0 to 100, where a centred pivot would push half of it
    // off screen.
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(glm::vec2(0.0f));
    view->AddComponent<Engine::Image>()->color = glm::vec4(0.95f, 0.85f, 0.3f, 1.0f);
    view->AddComponent<Engine::Button>()->onClick.Add(std::move(onClick));
    AddText(view->transform(), "Label", label, glm::vec2(0.0f), size, 40)->color =
        glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    return root;
}

Engine::Text* CardLayout::AddText(Engine::Transform* parent, const std::string& name, const std::string& text,
                                  glm::vec2 center, glm::vec2 size, int fontSize) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent, true);
    Place(go, center, size);
    auto* label = go->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    // Labels let touches through, so a tap on a button's text reaches the button beneath it.
    label->raycastTarget = false;
    return label;
}

Engine::Button* CardLayout::AddButton(Engine::Transform* parent, const std::string& name,
                                      const std::string& label, glm::vec2 center, glm::vec2 size,
                                      const glm::vec4& color, std::function<void()> onClick) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent, true);
    Place(go, center, size);
    go->AddComponent<Engine::Image>()->color = color;
    auto* button = go->AddComponent<Engine::Button>();
    button->onClick.Add(std::move(onClick));
    Engine::Text* text = AddText(go->transform(), "Label", label, glm::vec2(0.0f), size, 48);
    text->color = glm::vec4(1.0f);
    return button;
}

}  // namespace QuillmoorSDK
