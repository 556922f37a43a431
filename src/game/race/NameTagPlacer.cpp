#include "game/race/NameTagPlacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"

using Engine::Rect;

namespace {

// The union of two rectangles, an empty one (zero size) counting as none.
Rect Union(const Rect& a, const Rect& b) {
    if (a.width <= 0.0f && a.height <= 0.0f) return b;
    const glm::vec2 lo = glm::min(a.min(), b.min());
    const glm::vec2 hi = glm::max(a.max(), b.max());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// How far [lo, hi] must move to lie in [min, max]; centred when it cannot.
float Shift(float lo, float hi, float min, float max) {
    if (hi - lo > max - min) return (min + max - lo - hi) * 0.5f;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
}

}  // namespace

void NameTagPlacer::Awake() {
    _home = transform()->localPosition();
    _homeScale = transform()->localScale();
}

Rect NameTagPlacer::SafeArea(glm::vec2 screen) const {
    const float margin = screen.x * EDGE_MARGIN;
    float bottom = margin;
    float top = screen.y - margin;
    Rect hud;
    for (const auto& floor : _floors)
        if (floor && floor->gameObject()->activeInHierarchy() &&
            Engine::RectTransformUtility::ScreenRect(floor.Get(), &hud))
            bottom = std::max(bottom, hud.max().y + margin);
    for (const auto& ceiling : _ceilings)
        if (ceiling && ceiling->gameObject()->activeInHierarchy() &&
            Engine::RectTransformUtility::ScreenRect(ceiling.Get(), &hud))
            top = std::min(top, hud.min().y - margin);
    return {margin, bottom, screen.x - 2.0f * margin, std::max(0.0f, top - bottom)};
}

bool NameTagPlacer::ScreenBounds(Rect* bounds) const {
    Rect all;
    bool any = false;
    for (const auto& child : gameObject()->children()) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(child->transform());
        Rect part;
        if (!rect || !child->activeSelf()) continue;
        if (!Engine::RectTransformUtility::ScreenRect(rect, &part)) return false;
        all = Union(all, part);
        any = true;
    }
    if (!any &&
        !Engine::RectTransformUtility::ScreenRect(dynamic_cast<Engine::RectTransform*>(transform()), &all))
        return false;
    *bounds = all;
    return true;
}

glm::vec2 NameTagPlacer::NeededShift(const Rect& bounds, glm::vec2 screen) const {
    const Rect safe = SafeArea(screen);
    glm::vec2 shift(Shift(bounds.min().x, bounds.max().x, safe.min().x, safe.max().x),
                    Shift(bounds.min().y, bounds.max().y, safe.min().y, safe.max().y));
    const float margin = screen.x * EDGE_MARGIN;
    Rect moved = bounds;
    moved.x += shift.x;
    moved.y += shift.y;
    Rect hud;
    for (const auto& side : _sides) {
        if (!side || !side->gameObject()->activeInHierarchy() ||
            !Engine::RectTransformUtility::ScreenRect(side.Get(), &hud))
            continue;
        const bool overlaps = moved.min().x < hud.max().x && hud.min().x < moved.max().x &&
                              moved.min().y < hud.max().y && hud.min().y < moved.max().y;
        if (!overlaps) continue;
        // Away from the button, towards the middle of the screen.
        const float step = hud.center().x < screen.x * 0.5f ? hud.max().x + margin - moved.min().x
                                                            : hud.min().x - margin - moved.max().x;
        moved.x += step;
        shift.x += step;
    }
    return shift;
}

float NameTagPlacer::RacerTop() const {
    Engine::Transform* racer = transform()->parent();
    if (!racer) return 0.0f;
    float top = -1e30f;
    for (Engine::MeshRenderer* part : racer->gameObject()->GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (!part->enabled() || !part->mesh) continue;
        const glm::mat4 toWorld = part->transform()->localToWorldMatrix();
        const glm::vec3 lo = part->mesh->boundsMin(), hi = part->mesh->boundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                  corner & 4 ? hi.z : lo.z);
            top = std::max(top, (toWorld * glm::vec4(local, 1.0f)).y);
        }
    }
    return top > -1e29f ? top - racer->position().y : 0.0f;
}

void NameTagPlacer::LateUpdate() {
    // Where a tag lies matters to nobody but the player looking at it.
    if (!Engine::Screen::IsShown()) return;
    // Above the form the racer has now, however tall: a tall form's head
    // never sits behind its own tag.
    const float halfHeight =
        static_cast<Engine::RectTransform*>(transform())->sizeDelta().y * 0.5f * _homeScale.y;
    glm::vec3 home = _home;
    home.y = std::max(home.y, RacerTop() + TOP_GAP + halfHeight);
    transform()->SetLocalPosition(home);
    transform()->SetLocalScale(_homeScale);
    Engine::Camera* camera = Engine::Camera::main();
    auto* canvas = GetComponent<Engine::Canvas>();
    if (!camera || !canvas) return;
    const glm::vec2 screen = Engine::Screen::size();
    Rect bounds;
    const bool visible = camera->WorldToScreenPoint(transform()->position()).z >= MIN_DEPTH &&
                         ScreenBounds(&bounds) && bounds.width <= MAX_WIDTH * screen.x;
    canvas->SetEnabled(visible);
    if (!visible) return;
    // Grown upwards, away from the racer's head; seen at a slant the moved
    // tag is not quite the size the first step aimed at, so a second one
    // takes up the rest.
    const float least = MIN_HEIGHT * screen.y;
    float grow = 1.0f;
    for (int step = 0; step < 2 && bounds.height > 0.0f && bounds.height < least; ++step) {
        grow *= least / bounds.height * 1.01f;
        transform()->SetLocalScale(_homeScale * grow);
        transform()->SetLocalPosition(home + glm::vec3(0.0f, halfHeight * (grow - 1.0f), 0.0f));
        if (!ScreenBounds(&bounds)) return;
    }

    // A tag seen at a slant does not move on screen exactly as its centre
    // does: a second pass takes up what the first left.
    for (int pass = 0; pass < 2; ++pass) {
        const glm::vec2 shift = NeededShift(bounds, screen);
        if (glm::length(shift) < 0.5f) return;
        // Pixels to world units at the tag's distance from the camera.
        const float depth = camera->WorldToScreenPoint(transform()->position()).z;
        const float unitsPerPixel =
            2.0f * depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / screen.y;
        const glm::quat axes = camera->transform()->rotation();
        transform()->SetPosition(transform()->position() +
                                 (axes * glm::vec3(1.0f, 0.0f, 0.0f)) * (shift.x * unitsPerPixel) +
                                 (axes * glm::vec3(0.0f, 1.0f, 0.0f)) * (shift.y * unitsPerPixel));
        if (!ScreenBounds(&bounds)) return;
    }
}
