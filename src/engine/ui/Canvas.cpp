/*
 * Keeps each screen-space root canvas sized to the screen, and finds the root of a canvas and the
 * canvas that decides its sorting. The single-canvas and whole-world updates both end in Fit,
 * which leaves world-space and nested canvases alone and takes the scale from an enabled scaler.
 * Refit then runs only if the screen, the scale or the rectangle differs from the last fit. Cached
 * lookups hold for one structure version of the world.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
// Starts the search one object up, so a canvas never finds itself.
Canvas* ParentCanvas(const Canvas* canvas) {
    GameObject* p = canvas->gameObject()->parentObject();
    return p ? p->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

void Canvas::Awake() { UpdateCanvasRect(); }

// The floor keeps Refit and ScreenToCanvas from dividing by zero when the argument is zero or
// negative.
void Canvas::SetScaleFactor(float scaleFactor) { _scaleFactor = std::max(scaleFactor, 1e-4f); }

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) c = p;
    return c;
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs to the nearest canvas that overrides sorting, or to the root if there is none.
    while (!c->overrideSorting) {
        const Canvas* p = ParentCanvas(c);
        if (!p) break;
        c = p;
    }
    return c;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

const Canvas::Lookups& Canvas::Looked(uint64_t version) {
    if (_lookups.version != version) {
        _lookups.version = version;
        _lookups.isRoot = isRootCanvas();
        _lookups.scaler = GetComponent<CanvasScaler>();
    }
    return _lookups;
}

void Canvas::UpdateCanvasRect() { Fit(Screen::size(), World::Current().structureVersion()); }

void Canvas::Fit(glm::vec2 screen, uint64_t structureVersion) {
    if (renderMode == RenderMode::WorldSpace) return;
    const Lookups& looked = Looked(structureVersion);
    if (!looked.isRoot) return;
    if (CanvasScaler* scaler = looked.scaler; scaler && scaler->enabled())
        SetScaleFactor(scaler->ComputeScaleFactor(screen));
    // An object's transform is made with it and stays, so it is cast once.
    if (!_rectTransform) _rectTransform = rectTransform();
    RectTransform* rt = _rectTransform;
    if (!rt) return;
    // A rectangle whose change count has moved since the last fit is set again, even for the same
    // screen and scale.
    if (_fitted.screen == screen && _fitted.scaleFactor == _scaleFactor &&
        _fitted.rectChanges == rt->localChanges())
        return;
    Refit(*rt, screen);
}

void Canvas::Refit(RectTransform& rt, glm::vec2 screen) {
    // A 1080 by 1920 screen at scale 2 gives a size of 540 by 960; with the pivot centred,
    // position (270, 480) puts the lower-left corner at the origin.
    const glm::vec2 size = screen / _scaleFactor;
    rt.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rt.SetPivot(glm::vec2(0.5f));
    rt.SetSizeDelta(size);
    rt.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rt.SetLocalScale(glm::vec3(1.0f));
    rt.SetLocalPosition({size.x * 0.5f, size.y * 0.5f, 0.0f});
    // Recorded last, so the count takes in changes made by the setters above and the next Fit does
    // not see them as new.
    _fitted = {screen, _scaleFactor, rt.localChanges()};
}

void Canvas::ForceUpdateCanvases() {
    World* world = World::CurrentOrNull();
    if (!world) return;
    // The world's canvases change only with its structure; whether each is
    // active is asked every time.
    static std::vector<Canvas*> canvases;
    static int64_t canvasesWorld = 0;
    static uint64_t canvasesVersion = 0;
    // The world id is compared too, since another world could stand at the same version while the
    // list points into the old one.
    if (canvasesWorld != world->id() || canvasesVersion != world->structureVersion()) {
        canvases = world->FindObjectsOfType<Canvas>(true);
        canvasesWorld = world->id();
        canvasesVersion = world->structureVersion();
    }
    const glm::vec2 screen = Screen::size();
    for (Canvas* canvas : canvases)
        if (canvas->gameObject()->activeInHierarchy()) canvas->Fit(screen, canvasesVersion);
}

}  // namespace Engine
