/*
 * Turns the active graphics of a world into quads in a UiDrawList, once per frame. Paint drives
 * it: the selectables are gathered first, because colour fades, button sinking and the input caret
 * read the maps filled there, then the graphics are sorted back to front, and each is coloured,
 * placed, clipped and handed to the painter for its kind. Places are four screen corners, and the
 * pieces of a graphic are cut as fractions of them, so slices, tiles and carets follow its
 * rotation and scale. Fades, press scales and text layouts live on between frames and are pruned
 * at the end of Paint.
 */
#include "engine/render/internal/UiPainter.h"
#include "engine/ui/internal/DrawOrder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ObjectImage.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/internal/Font.h"
#include "engine/render/internal/PictureAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// The point at fractions `f` of a placed rectangle.
glm::vec2 At(const std::array<glm::vec2, 4>& c, glm::vec2 f) {
    // Only three corners are read: c[0] lower-left, c[3] lower-right, c[1] upper-left. The
    // upper-right follows from them, so the shape is taken as a parallelogram. Fractions outside
    // 0..1 extend past the rectangle.
    return c[0] + (c[3] - c[0]) * f.x + (c[1] - c[0]) * f.y;
}

// Keeps the corner order AddQuad expects: lower-left, upper-left, upper-right, lower-right.
std::array<glm::vec2, 4> SubRect(const std::array<glm::vec2, 4>& c, glm::vec2 lo, glm::vec2 hi) {
    return {At(c, lo), At(c, {lo.x, hi.y}), At(c, hi), At(c, {hi.x, lo.y})};
}

// Material-driven fills: the button flash, and any other "_Percent" is a wipe.
// A flash that has not started is the picture alone, drawn as one.
glm::vec4 MaterialParams(const MaterialPtr& material) {
    if (!material || !material->HasFloat("_Percent"))
        return glm::vec4(static_cast<float>(UiFill::Sprite), 0, 0, 0);
    // The shader parameters take a covered fraction, so values outside 0..1 are held at the ends.
    const float percent = std::clamp(material->GetFloat("_Percent"), 0.0f, 1.0f);
    if (material->shader == "S_UIFlash")
        return {static_cast<float>(percent > 0.0f ? UiFill::Flash : UiFill::Sprite), percent, 0.0f, 0.0f};
    return {static_cast<float>(UiFill::Wipe), percent, material->GetInt("_IsInverse") == 1 ? 1.0f : 0.0f,
            0.0f};
}

// The wipe material of a graphic, if it has one.
const Material* WipeMaterial(const Graphic& graphic) {
    // Points at the graphic's own material handle, so no reference is taken; the raw pointer
    // returned lasts only as long as the graphic keeps that material.
    const MaterialPtr* material = nullptr;
    if (auto* raw = dynamic_cast<const RawImage*>(&graphic))
        material = &raw->material;
    else if (auto* image = dynamic_cast<const Image*>(&graphic))
        material = &image->material;
    if (!material || !*material) return nullptr;
    // Asks MaterialParams rather than testing the shader again, so both agree on what a wipe is. A
    // wipe at 0 percent still counts, as its fill stays Wipe.
    return static_cast<int>(MaterialParams(*material).x) == static_cast<int>(UiFill::Wipe) ? material->get()
                                                                                           : nullptr;
}

}  // namespace

// Finds the nearest ancestor that carries a wipe and gives its rectangle in screen pixels. The
// walk starts at the parent, so a wipe does not mask itself, and it stops at the first match, so
// nested wipes are not combined.
std::optional<UiWipeMask> UiPainter::WipeAbove(const Graphic& graphic,
                                               const std::vector<const Graphic*>& wipes, const Canvas& root) {
    for (const GameObject* above = graphic.gameObject()->parentObject(); above; above = above->parentObject())
        for (const Graphic* wipe : wipes) {
            if (wipe->gameObject() != above) continue;
            auto* rect = RectTransform::Of(above->transform());
            if (!rect) return std::nullopt;
            // The dereference relies on `wipes` holding only graphics for which WipeMaterial gave
            // a material, as SortedItems collects them.
            const Material& material = *WipeMaterial(*wipe);
            const Rect r = rect->worldRect();
            return UiWipeMask{root.CanvasToScreen(r.min()), root.CanvasToScreen(r.max()),
                              std::clamp(material.GetFloat("_Percent"), 0.0f, 1.0f),
                              material.GetInt("_IsInverse") == 1};
        }
    return std::nullopt;
}

// Gives the tint of the control this graphic is the target of, moved one step towards the
// control's current state. Graphics that are no control's target get white, which leaves their
// colour unchanged.
glm::vec4 UiPainter::TransitionColor(const Graphic& graphic, float dt) {
    auto it = _selectables.find(&graphic);
    if (it == _selectables.end()) return glm::vec4(1.0f);
    const Selectable& s = *it->second;
    const glm::vec4 target = s.CurrentTransitionColor();
    // Keyed by the control's instance ID so the fade carries over between frames. A control seen
    // for the first time starts at its target, with no fade in.
    auto [faded, added] = _fadedColors.try_emplace(s.GetInstanceID(), target);
    if (!added) {
        const float fade = s.colors.fadeDuration;
        // Each frame covers a share of what is left, not of the whole change: with a fade of 0.1 s
        // and dt 0.02, t is 0.2, leaving 80% of the difference, then 64%. The min stops a long
        // frame from overshooting, and a zero duration jumps at once.
        const float t = fade > 0.0f ? std::min(dt / fade, 1.0f) : 1.0f;
        faded->second += (target - faded->second) * t;
    }
    return faded->second;
}

// Looks from the object upwards for the nearest button that is sunk. `button` is written only when
// one is found, so callers must test the result against 1 before using it; GatherSelectables
// stores no scale of exactly 1.
float UiPainter::PressScale(const GameObject* go, const GameObject** button) const {
    if (_pressedObjects.empty()) return 1.0f;
    for (; go; go = go->parentObject()) {
        auto it = _pressedObjects.find(go);
        if (it != _pressedObjects.end()) {
            *button = go;
            return it->second;
        }
    }
    return 1.0f;
}

// Rebuilds the per-frame maps from the enabled controls and advances the press scales. It must run
// before TransitionColor, PressScale and PaintText, which look things up here.
void UiPainter::GatherSelectables(World& world, float dt) {
    _selectables.clear();
    _focusedTexts.clear();
    _pressedObjects.clear();
    for (Selectable* s : world.FindObjectsOfType<Selectable>()) {
        if (!s->isActiveAndEnabled()) continue;
        // If several controls share a target graphic, the last one visited sets its tint.
        if (Graphic* g = s->targetGraphic.Get()) _selectables[g] = s;
        if (dynamic_cast<Button*>(s)) {
            // A held button sinks a little, with everything on it, and springs
            // back on release: about 0.1 s each way.
            constexpr float kPressedScale = 0.94f, kSpeed = 10.0f;  // per second
            float& scale = _pressScales.try_emplace(s->GetInstanceID(), 1.0f).first->second;
            const float target = s->isPressed() && s->IsInteractable() ? kPressedScale : 1.0f;
            // With dt 0.02 a fifth of the gap closes each frame: 1, 0.988, 0.9784 and on towards
            // 0.94.
            scale += (target - scale) * std::min(dt * kSpeed, 1.0f);
            // The steps shrink as they near the target, so the last bit is snapped. This brings a
            // released button back to exactly 1 and so out of _pressedObjects.
            if (std::abs(scale - target) < 1e-3f) scale = target;
            if (scale != 1.0f) _pressedObjects[s->gameObject()] = scale;
        }
        if (auto* field = dynamic_cast<InputField*>(s); field && field->isFocused())
            if (Text* t = field->textComponent.Get()) _focusedTexts[t] = true;
    }
}

// Collects what can be drawn, in drawing order, and fills `wipes` on the way.
std::vector<UiPainter::DrawItem> UiPainter::SortedItems(World& world, const Camera* camera,
                                                        std::vector<const Graphic*>& wipes) {
    std::vector<DrawItem> items;
    for (Graphic* g : world.FindObjectsOfType<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        // Noted before the canvas checks, so a wipe that is itself left out of the items still
        // masks the graphics under it.
        if (WipeMaterial(*g)) wipes.push_back(g);
        Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled() || !g->rectTransform()) continue;
        Canvas* root = canvas->rootCanvas();
        const bool worldSpace = root->renderMode == RenderMode::WorldSpace;
        if (worldSpace && !camera) continue;
        // A world-space canvas is ordered by its own distance, so its graphics
        // keep their hierarchy's order (a tag's label over its backing).
        const float distance =
            worldSpace ? glm::distance(camera->transform()->position(), root->transform()->position()) : 0.0f;
        // The lowest possible order puts world-space graphics before, and so beneath, those of
        // screen canvases with any higher sorting order.
        items.push_back({g, root, worldSpace ? INT32_MIN : canvas->sortingCanvas()->sortingOrder, distance,
                         DrawPath(g->gameObject())});
    }
    // Lower sorting order first, then the farther canvas first so nearer ones cover it, then the
    // hierarchy path. Screen canvases all have distance 0, so equal orders among them fall through
    // to the path.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.path < b.path;
    });
    return items;
}

// Fills `at` with the size in the rectangle's own units and the corners in screen pixels. Returns
// false when the graphic must not be drawn.
bool UiPainter::Place(const DrawItem& item, const Camera* camera, glm::vec2 screenSize, Placement& at) const {
    const Graphic& g = *item.graphic;
    RectTransform* rt = g.rectTransform();
    const auto world4 = rt->GetWorldCorners();
    at.size = rt->rect().size();
    if (item.root->renderMode == RenderMode::WorldSpace) {
        bool behind = false;
        // The camera is not null here: SortedItems drops world-space graphics when there is none.
        const auto screen4 = camera->WorldToScreenPoints(world4, screenSize);
        for (int i = 0; i < 4; ++i) {
            // One corner at or before the near plane is enough to drop the whole graphic; the quad
            // is not cut there.
            behind |= screen4[i].z <= camera->nearClipPlane;
            at.corners[i] = glm::vec2(screen4[i]);
        }
        return !behind;
    }
    for (int i = 0; i < 4; ++i) at.corners[i] = item.root->CanvasToScreen(glm::vec2(world4[i]));
    const GameObject* button = nullptr;
    // The corners shrink about the button's centre, not the graphic's own, so a label and its
    // backing sink as one: with the centre at x 100, a corner at 200 moves to 194 at scale 0.94.
    // at.size is left alone, so the sinking does not force a new text layout.
    if (const float scale = PressScale(g.gameObject(), &button); scale != 1.0f) {
        if (auto* buttonRect = RectTransform::Of(button->transform())) {
            const glm::vec2 centre = item.root->CanvasToScreen(buttonRect->worldRect().center());
            for (auto& c : at.corners) c = centre + (c - centre) * scale;
        }
    }
    return true;
}

// Intersects the rectangles of the enabled masks on the graphic and its ancestors. Returns false
// when nothing of the graphic is inside; `clip` is left untouched when there is no mask.
bool UiPainter::MaskClip(const Graphic& graphic, const Canvas& root, const Placement& at,
                         std::optional<glm::ivec4>& clip) {
    glm::vec2 lo(-1e9f), hi(1e9f);
    bool masked = false;
    // Starts at the graphic's own object, so a mask there clips its own graphic too.
    for (const GameObject* go = graphic.gameObject(); go; go = go->parentObject()) {
        auto* mask = go->GetComponent<RectMask2D>();
        auto* maskRect = RectTransform::Of(go->transform());
        if (!mask || !mask->enabled() || !maskRect) continue;
        const Rect r = maskRect->worldRect();
        lo = glm::max(lo, root.CanvasToScreen(r.min()));
        hi = glm::min(hi, root.CanvasToScreen(r.max()));
        masked = true;
    }
    if (!masked) return true;
    // The upright bounds of the corners, which may be rotated; the visibility test below can
    // therefore keep a graphic whose bounds alone touch the mask.
    glm::vec2 gLo = at.corners[0], gHi = at.corners[0];
    for (const glm::vec2& c : at.corners) {
        gLo = glm::min(gLo, c);
        gHi = glm::max(gHi, c);
    }
    // The clip stays the mask's, so everything under it shares one call.
    const glm::vec2 seenLo = glm::max(lo, gLo), seenHi = glm::min(hi, gHi);
    if (seenHi.x <= seenLo.x || seenHi.y <= seenLo.y) return false;  // clipped away entirely
    // Rounded outwards to whole pixels: 10.4 to 50.2 becomes x 10, width 41. The test above has
    // already turned away masks that do not meet, so the width and height are positive.
    const glm::ivec2 a = glm::ivec2(glm::floor(lo)), b = glm::ivec2(glm::ceil(hi));
    clip = glm::ivec4(a, b - a);
    return true;
}

// Drops layouts of texts not painted this frame; such a text is laid out again when it returns.
void UiPainter::ForgetStale() {
    for (auto it = _texts.begin(); it != _texts.end();)
        it = it->second.frame == _frame ? std::next(it) : _texts.erase(it);
    // The map is emptied whole once it far outgrows the live controls, for example past 84 entries
    // with 10 of them. Fades under way then jump to their targets.
    if (_fadedColors.size() > _selectables.size() * 2 + 64)
        _fadedColors.clear();  // forget destroyed buttons now and then
    if (_pressScales.size() > _selectables.size() * 2 + 64) _pressScales.clear();
}

void UiPainter::Paint(World& world, glm::ivec2 screen, const Camera* camera, UiDrawList& out) {
    // Raised before any text is painted, since a cached frame of 0 stands for an entry that was
    // just created.
    ++_frame;
    Canvas::ForceUpdateCanvases();
    const float dt = world.time().unscaledDeltaTime;
    GatherSelectables(world, dt);
    std::vector<const Graphic*> wipes;  // full-screen wipes mask the graphics on them (the splash's contents)
    const std::vector<DrawItem> items = SortedItems(world, camera, wipes);

    const glm::vec2 screenSize(screen);
    for (const DrawItem& item : items) {
        Graphic& g = *item.graphic;
        glm::vec4 color = g.color;
        color.a = g.EffectiveAlpha();
        // Run before the alpha test, so a fade goes on while the graphic is too faint to draw.
        color *= TransitionColor(g, dt);
        // About half of one step of an 8-bit channel (1/255 is near 0.0039).
        if (color.a <= 0.002f) continue;

        Placement at;
        if (!Place(item, camera, screenSize, at)) continue;  // behind the camera
        // Masks above clip to their rectangles (their screen bounds).
        std::optional<glm::ivec4> clip;
        if (item.root->renderMode != RenderMode::WorldSpace && !MaskClip(g, *item.root, at, clip)) continue;
        // Set for each graphic, also when empty, so the previous graphic's clip does not carry
        // over.
        out.SetClip(clip);

        // Marks where this graphic's vertices begin, so that a wipe masks these alone.
        const size_t firstVertex = out.vertices().size();
        if (auto* image = dynamic_cast<Image*>(&g))
            PaintImage(*image, at, color, out);
        else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
            // An ObjectImage is also a RawImage, so it is refreshed here before its texture is
            // read, and skipped this frame if the refresh fails.
            if (auto* live = dynamic_cast<ObjectImage*>(raw); live && !live->Refresh()) continue;
            PaintRawImage(*raw, at, color, out);
        } else if (auto* text = dynamic_cast<Text*>(&g))
            PaintText(*text, at, color, out);
        if (!wipes.empty() && item.root->renderMode != RenderMode::WorldSpace &&
            out.vertices().size() > firstVertex)
            if (const auto wipe = WipeAbove(g, wipes, *item.root)) out.ApplyWipeMask(firstVertex, *wipe);
    }
    out.SetClip(std::nullopt);
    ForgetStale();
}

void UiPainter::PaintImage(const Image& image, const Placement& at, glm::vec4 color, UiDrawList& out) {
    // A material's "_IsEnable" of 1 marks a control that cannot act now: drawn grey.
    if (image.material && image.material->GetInt("_IsEnable") == 1) {
        // The weights add up to 1, so white gives 1 and ends at 0.8, while black ends at 0.25.
        // Only the tint turns grey; alpha is kept.
        const float grey = 0.3f * color.r + 0.55f * color.g + 0.15f * color.b;
        color = glm::vec4(glm::vec3(0.55f * grey + 0.25f), color.a);
    }
    // Without a sprite the image is a plain rectangle in its colour, read from the atlas's white
    // cell.
    glm::vec4 uv = PictureAtlas::WhiteUvRect();
    Sprite* sprite = image.sprite.get();
    if (sprite) {
        if (SpriteAtlas::Resolve(*sprite))
            uv = sprite->texture.uvRect;
        else if (SpriteAtlas::IsWaitingForSpace())
            return;  // made again after the atlas is flushed, next frame; never a blank box meanwhile
    }
    const glm::vec2 uvMin(uv.x, uv.y), uvMax(uv.x + uv.z, uv.y + uv.w);
    // Taken from the material for every image type; only the radial fill below replaces it.
    glm::vec4 params = MaterialParams(image.material);
    std::array<glm::vec2, 4> corners = at.corners;
    glm::vec2 lo(0.0f), hi(1.0f);

    if (image.preserveAspect && sprite && sprite->size.x > 0.0f && sprite->size.y > 0.0f &&
        at.size.x > 0.0f && at.size.y > 0.0f) {
        // Shrink the rectangle to the sprite's shape, centred.
        const float aspect = sprite->size.x / sprite->size.y;
        const float rectAspect = at.size.x / at.size.y;
        // The longer side of the sprite fills the rectangle. A 400x200 sprite in a 200x200
        // rectangle keeps (1, 0.5), which runs from 0.25 to 0.75 in height.
        const glm::vec2 keep =
            aspect > rectAspect ? glm::vec2(1.0f, rectAspect / aspect) : glm::vec2(aspect / rectAspect, 1.0f);
        corners = SubRect(corners, (1.0f - keep) * 0.5f, (1.0f + keep) * 0.5f);
    }

    if (image.type == Image::Type::Filled) {
        const float amount = image.fillAmount();
        if (amount <= 0.0f) return;
        switch (image.fillMethod) {
            case Image::FillMethod::Horizontal:
                // Origin 1 keeps the right end: an amount of 0.3 shows 0.7 to 1, otherwise 0 to
                // 0.3.
                if (image.fillOrigin == 1)
                    lo.x = 1.0f - amount;
                else
                    hi.x = amount;
                break;
            case Image::FillMethod::Vertical:
                if (image.fillOrigin == 1)
                    lo.y = 1.0f - amount;
                else
                    hi.y = amount;
                break;
            default: {
                const int method = image.fillMethod == Image::FillMethod::Radial90    ? 0
                                   : image.fillMethod == Image::FillMethod::Radial180 ? 1
                                                                                      : 2;
                // Radial fills keep the full quad and leave the cutting to the shader. The last
                // value packs method and direction: Radial180 clockwise is 1 * 2 + 1 = 3. A flash
                // or wipe from the material is dropped here.
                params = {static_cast<float>(UiFill::Radial), amount,
                          static_cast<float>(std::clamp(image.fillOrigin, 0, 3)),
                          static_cast<float>(method * 2 + (image.fillClockwise ? 1 : 0))};
                break;
            }
        }
        // The part of the picture that shows: uv follows the kept fraction (v runs down).
        const glm::vec2 u0(glm::mix(uvMin.x, uvMax.x, lo.x), glm::mix(uvMax.y, uvMin.y, hi.y));
        // With v from 0.2 at the top to 0.6 at the bottom, the lowest quarter (hi.y 0.25) reads v
        // 0.5 to 0.6.
        const glm::vec2 u1(glm::mix(uvMin.x, uvMax.x, hi.x), glm::mix(uvMax.y, uvMin.y, lo.y));
        // lo and hi also go in as the local range, so an effect of the material spans the whole
        // graphic and not just the part shown.
        out.AddQuad(SubRect(corners, lo, hi), u0, u1, color, params, lo, hi);
        return;
    }

    if (image.type == Image::Type::Sliced && sprite && glm::dot(sprite->border, sprite->border) > 0.0f &&
        at.size.x > 0.0f && at.size.y > 0.0f) {
        // Nine pieces: the border keeps its size in canvas units, the middle stretches.
        const glm::vec4 b = sprite->border;  // left, bottom, right, top in pixels
        // One factor for both axes, so corners keep their shape when the borders do not fit:
        // borders of 20 and 20 in a width of 30 shrink by 0.75 to 15 each, leaving the middle no
        // width.
        const float shrink =
            std::min({1.0f, at.size.x / std::max(b.x + b.z, 1e-3f), at.size.y / std::max(b.y + b.w, 1e-3f)});
        const float xs[4] = {0.0f, b.x * shrink / at.size.x, 1.0f - b.z * shrink / at.size.x, 1.0f};
        const float ys[4] = {0.0f, b.y * shrink / at.size.y, 1.0f - b.w * shrink / at.size.y, 1.0f};
        // The picture is cut at the full border, not the shrunken one, so small panels show whole
        // corners squeezed rather than cropped.
        const float us[4] = {0.0f, b.x / sprite->size.x, 1.0f - b.z / sprite->size.x, 1.0f};
        const float vs[4] = {0.0f, b.y / sprite->size.y, 1.0f - b.w / sprite->size.y, 1.0f};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const glm::vec2 l(xs[i], ys[j]), h(xs[i + 1], ys[j + 1]);
                // Row j counts from the bottom while v runs down, so the upper edge, j + 1, gives
                // the smaller v.
                const glm::vec2 u0(glm::mix(uvMin.x, uvMax.x, us[i]), glm::mix(uvMax.y, uvMin.y, vs[j + 1]));
                const glm::vec2 u1(glm::mix(uvMin.x, uvMax.x, us[i + 1]), glm::mix(uvMax.y, uvMin.y, vs[j]));
                out.AddQuad(SubRect(corners, l, h), u0, u1, color, params, l, h);
            }
        return;
    }
    if (image.type == Image::Type::Tiled && sprite && sprite->size.x > 0.0f && sprite->size.y > 0.0f &&
        at.size.x > 0.0f && at.size.y > 0.0f) {
        // The picture repeats at its own size from the lower-left corner; the
        // last row and column are cut. Very small tiles grow to keep the count sane.
        constexpr float kMaxTiles = 32.0f;
        // A tile is at least 1/32 of the rectangle on each axis, which bounds the loop at about 32
        // by 32 quads.
        const glm::vec2 tile = glm::max(sprite->size, at.size / kMaxTiles);
        // The small subtraction keeps rounding from adding an empty row: 4.00001 tiles count as 4.
        // A width of 100 with tiles of 40 gives 2.5, so 3 columns, the last half cut.
        const glm::ivec2 count = glm::ivec2(glm::ceil(at.size / tile - 1e-4f));
        for (int x = 0; x < count.x; ++x)
            for (int y = 0; y < count.y; ++y) {
                const glm::vec2 l = glm::vec2(x, y) * tile / at.size;
                const glm::vec2 h = glm::min(glm::vec2(x + 1, y + 1) * tile / at.size, glm::vec2(1.0f));
                const glm::vec2 part = (h - l) * at.size / tile;  // 1 for whole tiles
                // A cut tile keeps the lower-left part of the picture: v starts from uvMax.y, its
                // bottom, and goes up only as far as the part reaches.
                const glm::vec2 u0(uvMin.x, glm::mix(uvMax.y, uvMin.y, part.y));
                const glm::vec2 u1(glm::mix(uvMin.x, uvMax.x, part.x), uvMax.y);
                out.AddQuad(SubRect(corners, l, h), u0, u1, color, params, l, h);
            }
        return;
    }
    // Simple images end here, as do sliced ones without a border and tiled ones without a usable
    // size.
    out.AddQuad(corners, uvMin, uvMax, color, params);
}

void UiPainter::PaintRawImage(const RawImage& image, const Placement& at, glm::vec4 color, UiDrawList& out) {
    glm::vec4 uv = PictureAtlas::WhiteUvRect();
    // The texture's id must match the atlas's current generation; otherwise its rectangle no
    // longer applies and the white cell is drawn in its place.
    if (image.texture.IsValid() && image.texture.id == PictureAtlas::Get().generation()) {
        const glm::vec4 t = image.texture.uvRect, r = image.uvRect;
        // The image's uvRect is a part of the texture's own place in the atlas: x 0.5 and width
        // 0.5 within a texture at 0.5, width 0.25, gives 0.625, width 0.125.
        uv = {t.x + r.x * t.z, t.y + r.y * t.w, r.z * t.z, r.w * t.w};
    }
    out.AddQuad(at.corners, {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, color, MaterialParams(image.material));
}

void UiPainter::PaintText(const Text& text, const Placement& at, glm::vec4 color, UiDrawList& out) {
    Font* font = Font::Default();
    if (!font) return;
    const bool focused = _focusedTexts.count(&text) > 0;
    // An empty text goes on when its field is focused, because the caret must still show.
    if (text.text.empty() && !focused) return;

    // Packs the layout switches into one number to compare: wrap is bit 0, truncate bit 1, best
    // fit bit 2, and the alignment starts at bit 3.
    const uint32_t flags = (text.horizontalOverflow == Text::HorizontalWrapMode::Wrap ? 1u : 0u) |
                           (text.verticalOverflow == Text::VerticalWrapMode::Truncate ? 2u : 0u) |
                           (text.resizeTextForBestFit ? 4u : 0u) |
                           (static_cast<uint32_t>(text.alignment) << 3);
    CachedText& cached = _texts[text.GetInstanceID()];
    // Everything the layout depends on must be compared here, or a change would keep the old
    // glyphs. Colour, bold and italic are absent because AddText applies them to the finished
    // layout.
    if (cached.frame == 0 || cached.text != text.text || cached.size != at.size ||
        cached.fontSize != text.fontSize || cached.minSize != text.resizeTextMinSize ||
        cached.maxSize != text.resizeTextMaxSize || cached.flags != flags ||
        cached.lineSpacing != text.lineSpacing || cached.fontGeneration != font->generation()) {
        TextLayoutOptions o;
        o.fontSize = static_cast<float>(text.fontSize);
        o.alignment = {AnchorFractionX(text.alignment), AnchorFractionDown(text.alignment)};
        o.lineSpacing = text.lineSpacing;
        o.wrap = flags & 1u;
        o.truncate = flags & 2u;
        o.bestFit = flags & 4u;
        o.minSize = static_cast<float>(text.resizeTextMinSize);
        o.maxSize = static_cast<float>(text.resizeTextMaxSize);
        // Laying out can change the font's generation, after which glyphs placed earlier in the
        // same pass are out of date, so the pass is repeated once.
        const int before = font->generation();
        TextLayoutResult layout = LayoutText(*font, text.text, at.size, o);
        if (font->generation() != before)
            layout = LayoutText(*font, text.text, at.size, o);  // repacked midway
        // The generation is read after the layout, so the next frame compares against the one the
        // glyphs belong to. The last field is the frame, set just below.
        cached = {
            text.text, at.size,          text.fontSize,      text.resizeTextMinSize, text.resizeTextMaxSize,
            flags,     text.lineSpacing, font->generation(), std::move(layout),      0};
    }
    // Marks the entry as used, or ForgetStale would erase it at the end of this Paint.
    cached.frame = _frame;
    const bool bold =
        text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
    const bool italic =
        text.fontStyle == Text::FontStyle::Italic || text.fontStyle == Text::FontStyle::BoldAndItalic;
    out.AddText(cached.layout, at.size, at.corners, color, bold ? 0.09f : 0.0f, italic);

    // A blinking caret after the text of a focused input field.
    if (focused && std::fmod(Time::unscaledTime(), 1.0) < 0.55) {
        const TextLayoutResult& l = cached.layout;
        const float size = l.fontSize > 0.0f ? l.fontSize : static_cast<float>(text.fontSize);
        glm::vec2 caret = l.caret;
        // With no line to follow, the caret goes where the alignment would put one. Heights count
        // up from the bottom: centred in a height of 40 at size 20 it is 20 - 7 = 13, and the bar
        // spans 9 to 29.
        if (l.lineCount == 0)
            caret = {at.size.x * AnchorFractionX(text.alignment),
                     at.size.y * (1.0f - AnchorFractionDown(text.alignment)) - size * 0.35f};
        const glm::vec2 lo = (caret + glm::vec2(1.0f, -size * 0.2f)) / at.size;
        // The bar is at least 2 units wide and grows with the text, to 2.8 at size 40. Dividing by
        // the size gives fractions for SubRect, which may pass 1 when the text fills its line.
        const glm::vec2 hi = (caret + glm::vec2(1.0f + std::max(2.0f, size * 0.07f), size * 0.8f)) / at.size;
        const glm::vec4 white = PictureAtlas::WhiteUvRect();
        out.AddQuad(SubRect(at.corners, lo, hi), {white.x, white.y}, {white.x + white.z, white.y + white.w},
                    color, glm::vec4(static_cast<float>(UiFill::Sprite), 0, 0, 0));
    }
}

}  // namespace Engine
