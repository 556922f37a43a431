/*
 * Sizes screen-space root canvases to the screen and resolves which canvas is the root or decides
 * sorting. Both lookups climb through ParentCanvas(), while the fitting takes the scale factor
 * first, because the rectangle is the screen size divided by it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
Canvas* ParentCanvas(const Canvas* canvas) {
    // Starting one object up keeps the canvas from finding itself.
    GameObject* p = canvas->gameObject()->parentObject();
    return p ? p->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

void Canvas::Awake() { UpdateCanvasRect(); }

// The lower bound keeps the divisions by _scaleFactor finite.
void Canvas::SetScaleFactor(float scaleFactor) { _scaleFactor = std::max(scaleFactor, 1e-4f); }

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) c = p;
    return c;
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Ends at the nearest canvas that overrides sorting, or at the root if none does.
    while (!c->overrideSorting) {
        const Canvas* p = ParentCanvas(c);
        if (!p) break;
        c = p;
    }
    return c;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::UpdateCanvasRect() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        SetScaleFactor(scaler->ComputeScaleFactor(Screen::size()));
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const glm::vec2 size = Screen::size() / _scaleFactor;
    rt->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetSizeDelta(size);
    rt->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rt->SetLocalScale(glm::vec3(1.0f));
    // With a centred pivot, half the size puts the lower-left corner at the origin: 1080x1920
    // pixels at factor 2 give 540x960 units, centred at (270, 480).
    rt->SetLocalPosition({size.x * 0.5f, size.y * 0.5f, 0.0f});
}

void Canvas::ForceUpdateCanvases() {
    World* world = World::CurrentOrNull();
    if (!world) return;
    for (Canvas* canvas : world->FindObjectsOfType<Canvas>()) canvas->UpdateCanvasRect();
}

}  // namespace Engine
