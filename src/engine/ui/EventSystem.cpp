/*
 * Turns mouse button 0 and the pointer position into select, press, drag, release and click
 * events. Update refits the canvases, then handles press, move and release in that order; press
 * and release each raycast for the topmost graphic and search upwards from it for handlers. The
 * press stores its targets as refs, which the later steps read back, so an object destroyed in
 * between is simply no longer a target. One system per world drives the pointer, and the others
 * return early from Update.
 */
#include "engine/ui/EventSystem.h"
#include "engine/ui/internal/DrawOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// The current world's pointer-driving event system.
struct CurrentEventSystem {
    Ref<EventSystem> system;
};
Ref<EventSystem>& Driving() { return World::Current().Local<CurrentEventSystem>().system; }

// The nearest object at or above `go` with an active component implementing I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (; go; go = go->parentObject())
        for (auto& c : go->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return go;
    return nullptr;
}

// Sends to every active component of `go` implementing I; a handler may
// deactivate or destroy objects, so each is looked up again before the call.
template <class I, class F>
void Send(GameObject* go, F&& call) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
}

// Whether a canvas group above stops raycasts or a mask clips the point away.
bool IsHitAllowed(const GameObject* go, glm::vec2 canvasPoint) {
    if (!CanvasGroup::AllowsRaycasts(go)) return false;
    // Walks all the way up, so with nested masks the point must lie inside every enabled one,
    // including a mask on the object itself.
    for (const GameObject* g = go; g; g = g->parentObject()) {
        auto* mask = g->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        auto* rt = RectTransform::Of(g->transform());
        if (rt && !rt->ContainsWorldPoint(canvasPoint)) return false;
    }
    return true;
}
}  // namespace

EventSystem* EventSystem::current() {
    World* world = World::CurrentOrNull();
    return world ? world->Local<CurrentEventSystem>().system.Get() : nullptr;
}

void EventSystem::OnEnable() {
    // The first system enabled keeps the role; another gets it only if the slot is empty at the
    // moment that one is enabled.
    if (!Driving()) Driving() = this;
}

void EventSystem::OnDisable() {
    if (Driving() == this) Driving() = nullptr;
    // A press in progress is forgotten and no release is sent; once enabled again, the system
    // waits for a new button press.
    _isPointerDown = false;
    _press = nullptr;
    _clickTarget = nullptr;
    _dragTarget = nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPosition) const {
    struct Hit {
        RaycastResult result;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    World* world = World::CurrentOrNull();
    if (!world) return {};
    for (Graphic* graphic : world->FindObjectsOfType<Graphic>()) {
        if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        RectTransform* rt = graphic->rectTransform();
        Canvas* canvas = graphic->canvas();
        if (!rt || !canvas || !canvas->isActiveAndEnabled()) continue;
        Canvas* root = canvas->rootCanvas();
        if (root->renderMode == RenderMode::WorldSpace) continue;  // needs the camera; not pointer UI
        // Rectangles are tested in canvas units, so the root's scale is divided out: at scale 2,
        // pixel (200, 100) becomes the point (100, 50).
        const glm::vec2 point = root->ScreenToCanvas(screenPosition);
        if (!rt->ContainsWorldPoint(point) || !IsHitAllowed(graphic->gameObject(), point) ||
            !graphic->IsRaycastLocationValid(point))
            continue;
        // This can be a nested canvas that overrides sorting, so it may differ from both the
        // graphic's own canvas and the root.
        const Canvas* sorting = canvas->sortingCanvas();
        RaycastResult r{graphic->gameObject(), graphic, const_cast<Canvas*>(sorting), sorting->sortingOrder};
        hits.push_back({r, DrawPath(graphic->gameObject())});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        // Paths compare element by element with the greater first: {0, 2} comes before {0, 1, 5},
        // and {0, 1, 5} before its prefix {0, 1}. The stable sort keeps the order found for
        // graphics with equal paths.
        return a.path > b.path;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.result);
    return out;
}

bool EventSystem::IsPointerOverUI() const { return !RaycastAll(Input::mousePosition()).empty(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (_selected.Get() == go) return;
    GameObject* previous = _selected.Get();
    // Stored before the handlers run, so a deselect handler may select something else; the check
    // below then drops the select event for this now outdated choice.
    _selected = go;
    Send<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (_selected.Get() == go) Send<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Update() {
    if (Driving() != this) return;  // one event system drives the pointer
    // Must come before the raycasts, which depend on each root's scale and rectangle.
    Canvas::ForceUpdateCanvases();
    const glm::vec2 position = Input::mousePosition();
    // With the press handled first and the release last, a tap that starts and ends within one
    // frame still makes a full click.
    if (Input::GetMouseButtonDown(0)) PointerDown(position);
    // A move that arrives with the release still counts towards a drag.
    if (_isPointerDown && position != _data.position) PointerMove(position);
    if (Input::GetMouseButtonUp(0) && _isPointerDown) PointerUp(position);
}

void EventSystem::PointerDown(glm::vec2 position) {
    const auto hits = RaycastAll(position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    _data = PointerEventData{};
    _data.position = _data.pressPosition = position;
    _isPointerDown = true;
    _isEligibleForClick = true;

    // If nothing at or above the hit handles selection, this selects null, so pressing elsewhere
    // takes the focus from an input field.
    SetSelectedGameObject(FindHandler<ISelectHandler>(hit));

    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    _clickTarget = FindHandler<IPointerClickHandler>(hit);
    // Press and click handlers are searched for separately and may be different objects, such as a
    // press handler on a child of a button. This one receives the release, while _clickTarget
    // decides the click.
    _press = down ? down : _clickTarget.Get();
    _dragTarget = FindHandler<IDragHandler>(hit);
    _data.pointerPress = _press.Get();
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
}

void EventSystem::PointerMove(glm::vec2 position) {
    _data.delta = position - _data.position;
    _data.position = position;
    GameObject* drag = _dragTarget.Get();
    // Without a drag target no drag begins, so the press stays eligible for a click however far
    // the pointer strays, provided it is released over the same click target.
    if (!drag) return;
    // Measured from the press point, so slow movement adds up: at a threshold of 10, moves of 4
    // pixels in one direction reach 4, 8 and 12, and the third begins the drag.
    if (!_data.dragging && glm::length(position - _data.pressPosition) >= pixelDragThreshold) {
        _data.dragging = true;
        _isEligibleForClick = false;  // a drag is not a tap
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
    }
    // The move that crosses the threshold sends both begin-drag and drag. The target is read again
    // because the begin handler may have destroyed it.
    if (_data.dragging && _data.delta != glm::vec2(0.0f))
        Send<IDragHandler>(_dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::PointerUp(glm::vec2 position) {
    _data.delta = position - _data.position;
    _data.position = position;
    _isPointerDown = false;
    // The release goes to whatever took the press, wherever the pointer is now.
    Send<IPointerUpHandler>(_press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });

    // Cast after the release handlers have run, so a change they make to the UI counts in deciding
    // the click.
    const auto hits = RaycastAll(position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    GameObject* releasedOn = FindHandler<IPointerClickHandler>(hit);
    // Pressing one button and releasing over another clicks neither, since the handler under the
    // release must be the one found at the press.
    if (_isEligibleForClick && releasedOn && releasedOn == _clickTarget.Get())
        Send<IPointerClickHandler>(releasedOn, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });

    if (_data.dragging)
        Send<IEndDragHandler>(_dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
    _press = nullptr;
    _clickTarget = nullptr;
    _dragTarget = nullptr;
    _data.dragging = false;
}

}  // namespace Engine
