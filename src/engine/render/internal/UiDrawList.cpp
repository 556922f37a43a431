#include "engine/render/internal/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/internal/PictureAtlas.h"
#include "engine/render/internal/TextLayout.h"

namespace Engine {

namespace {

// Opaque quads smaller than this (square pixels) are not worth testing others against.
constexpr float kMinOccluderArea = 48.0f * 48.0f;

struct Box {
    glm::vec2 lo, hi;
    bool Empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
    bool Contains(const Box& b) const {
        return b.lo.x >= lo.x && b.lo.y >= lo.y && b.hi.x <= hi.x && b.hi.y <= hi.y;
    }
    Box Intersect(const Box& b) const { return {glm::max(lo, b.lo), glm::min(hi, b.hi)}; }
    float Area() const { return Empty() ? 0.0f : (hi.x - lo.x) * (hi.y - lo.y); }
};

Box Bounds(const UiVertex* q) {
    Box b{q[0].position, q[0].position};
    for (int i = 1; i < 4; ++i) b = {glm::min(b.lo, q[i].position), glm::max(b.hi, q[i].position)};
    return b;
}

// True when no pixel can be drawn by both: they overlap by less than the
// rasteriser's snapping (1/256 pixel) or not across a pixel centre, which
// pieces of one panel laid edge to edge through rounding do.
bool ShareNoPixel(const Box& a, const Box& b) {
    constexpr float kSnap = 1.0f / 256.0f;
    const Box in = a.Intersect(b);
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = in.lo[axis] - kSnap, hi = in.hi[axis] + kSnap;
        if (in.hi[axis] - in.lo[axis] < kSnap || std::ceil(lo - 0.5f) + 0.5f >= hi) return true;
    }
    return false;
}

// Corners in AddQuad's order with the sides along the axes.
bool Upright(const UiVertex* q) {
    return q[0].position.x == q[1].position.x && q[2].position.x == q[3].position.x &&
           q[0].position.y == q[3].position.y && q[1].position.y == q[2].position.y;
}

bool Unmasked(const UiVertex* q) {
    return q[0].params.x == static_cast<float>(UiFill::Sprite) && q[0].mask.w <= 0.5f;
}

// One colour all over: an upright picture quad of the white cell.
bool Plain(const UiVertex* q) { return Upright(q) && Unmasked(q) && PictureAtlas::IsWhite(q[1].uv, q[3].uv); }

Box ClipBox(const std::optional<glm::ivec4>& clip) {
    if (!clip) return {glm::vec2(-1e9f), glm::vec2(1e9f)};
    return {glm::vec2(clip->x, clip->y), glm::vec2(clip->x + clip->z, clip->y + clip->w)};
}

// A colour seen through another drawn over it, as blending composes them.
glm::vec4 Over(const glm::vec4& under, const glm::vec4& over) {
    const float alpha = over.a + under.a * (1.0f - over.a);
    if (alpha <= 0.0f) return glm::vec4(0.0f);
    return glm::vec4((glm::vec3(over) * over.a + glm::vec3(under) * under.a * (1.0f - over.a)) / alpha,
                     alpha);
}

bool AllOpaque(const UiVertex* q) {
    return std::all_of(q, q + 4, [](const UiVertex& v) { return v.color.a >= 1.0f; });
}

// The attributes of an upright quad at a point of its rectangle: they vary
// evenly across it, as the rasteriser interpolates them.
UiVertex At(const UiVertex* q, glm::vec2 p) {
    // v0 and v1 share an x, v0 and v3 a y (Upright).
    const float fx = q[3].position.x != q[0].position.x
                         ? (p.x - q[0].position.x) / (q[3].position.x - q[0].position.x)
                         : 0.0f;
    const float fy = q[1].position.y != q[0].position.y
                         ? (p.y - q[0].position.y) / (q[1].position.y - q[0].position.y)
                         : 0.0f;
    auto mix = [&](auto UiVertex::*field) {
        return glm::mix(glm::mix(q[0].*field, q[3].*field, fx), glm::mix(q[1].*field, q[2].*field, fx), fy);
    };
    UiVertex v = q[0];
    v.position = p;
    v.uv = mix(&UiVertex::uv);
    v.local = mix(&UiVertex::local);
    v.color = mix(&UiVertex::color);
    return v;
}

void MakeWhite(UiVertex* v, const glm::vec4& color);

// The part of an upright quad within `part`, corners in AddQuad's order.
std::array<UiVertex, 4> SubQuad(const UiVertex* q, const Box& part) {
    std::array<UiVertex, 4> sub{At(q, part.lo), At(q, {part.lo.x, part.hi.y}), At(q, part.hi),
                                At(q, {part.hi.x, part.lo.y})};
    // A part of the white cell reads the whole of it, as exactly as the quad did.
    if (PictureAtlas::IsWhite(q[1].uv, q[3].uv)) MakeWhite(sub.data(), glm::vec4(1.0f));
    return sub;
}

// The parts of `outer` around `inner` (inside it): below, above, left, right.
std::array<Box, 4> Around(const Box& outer, const Box& inner) {
    return {Box{outer.lo, {outer.hi.x, inner.lo.y}}, Box{{outer.lo.x, inner.hi.y}, outer.hi},
            Box{{outer.lo.x, inner.lo.y}, {inner.lo.x, inner.hi.y}},
            Box{{inner.hi.x, inner.lo.y}, {outer.hi.x, inner.hi.y}}};
}

// Turns the quad into one of the white cell (its colour times `color`).
void MakeWhite(UiVertex* v, const glm::vec4& color) {
    const glm::vec4 white = PictureAtlas::WhiteUvRect();
    const glm::vec2 whiteMin(white.x, white.y), whiteMax = whiteMin + glm::vec2(white.z, white.w);
    // Corners as AddQuad lays them: v runs from the top of the picture.
    const glm::vec2 uvs[4] = {{whiteMin.x, whiteMax.y}, whiteMin, {whiteMax.x, whiteMin.y}, whiteMax};
    for (int i = 0; i < 4; ++i) {
        v[i].uv = uvs[i];
        v[i].color *= color;
    }
}

// The screen box of an upright quad where `field`, which varies evenly
// across it (v0 and v3 share a y, v0 and v1 an x), runs from `from` to `to`.
// An axis along which the field does not vary maps to v0's side.
Box ScreenBoxOf(const UiVertex* q, glm::vec2 UiVertex::*field, glm::vec2 from, glm::vec2 to) {
    auto screen = [&](int axis, float value) {
        const UiVertex& a = q[0];
        const UiVertex& b = axis == 0 ? q[3] : q[1];
        const float fa = (a.*field)[axis], fb = (b.*field)[axis];
        if (fb == fa) return a.position[axis];
        return a.position[axis] + (value - fa) / (fb - fa) * (b.position[axis] - a.position[axis]);
    };
    const glm::vec2 p0(screen(0, from.x), screen(1, from.y)), p1(screen(0, to.x), screen(1, to.y));
    return {glm::min(p0, p1), glm::max(p0, p1)};
}

// Where a blend quad reads no fading edge: its local coordinates half a
// picture pixel or more inside the picture.
Box BlendInterior(const UiVertex* q) {
    const glm::vec2 size(q[0].params.y, q[0].params.z);
    return ScreenBoxOf(q, &UiVertex::local, glm::vec2(0.5f), size - 0.5f);
}

}  // namespace

void UiDrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clip.reset();
}

void UiDrawList::SetClip(std::optional<glm::ivec4> clip) { _clip = clip; }

void UiDrawList::AddQuad(const std::array<glm::vec2, 4>& c, glm::vec2 uvMin, glm::vec2 uvMax,
                         const glm::vec4& color, const glm::vec4& params, glm::vec2 localMin,
                         glm::vec2 localMax) {
    if (_commands.empty() || _commands.back().clip != _clip)
        _commands.push_back({static_cast<uint32_t>(_indices.size()), 0, _clip});
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    // uv v runs from the top of the picture, so the upper corners take uvMin.y.
    _vertices.push_back({c[0], {uvMin.x, uvMax.y}, {localMin.x, localMin.y}, color, params});
    _vertices.push_back({c[1], {uvMin.x, uvMin.y}, {localMin.x, localMax.y}, color, params});
    _vertices.push_back({c[2], {uvMax.x, uvMin.y}, {localMax.x, localMax.y}, color, params});
    _vertices.push_back({c[3], {uvMax.x, uvMax.y}, {localMax.x, localMin.y}, color, params});
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    _commands.back().indexCount += 6;
}

void UiDrawList::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                         const glm::vec4& color, const glm::vec4& params) {
    AddQuad({min, glm::vec2(min.x, max.y), max, glm::vec2(max.x, min.y)}, uvMin, uvMax, color, params);
}

void UiDrawList::ApplyWipeMask(size_t firstVertex, const UiWipeMask& mask) {
    const glm::vec2 size = glm::max(mask.max - mask.min, glm::vec2(1e-3f));
    for (size_t i = firstVertex; i < _vertices.size(); ++i) {
        const glm::vec2 local = (_vertices[i].position - mask.min) / size;
        _vertices[i].mask = {local, mask.percent, mask.uncovering ? 2.0f : 1.0f};
    }
}

void UiDrawList::AddText(const TextLayoutResult& layout, glm::vec2 rectSize,
                         const std::array<glm::vec2, 4>& corners, const glm::vec4& color, float boldness,
                         bool italic) {
    if (rectSize.x <= 0.0f || rectSize.y <= 0.0f) return;
    const glm::vec2 across = (corners[3] - corners[0]) / rectSize.x;
    const glm::vec2 up = (corners[1] - corners[0]) / rectSize.y;
    auto place = [&](glm::vec2 p) { return corners[0] + across * p.x + up * p.y; };
    const float slant = italic ? 0.2f : 0.0f;  // shear of the top against the baseline, per unit of height
    const glm::vec4 params(static_cast<float>(UiFill::Text), boldness, 0.0f, 0.0f);
    for (const PlacedGlyph& g : layout.glyphs) {
        const float h = g.max.y - g.min.y;
        AddQuad({place(g.min), place({g.min.x + slant * h, g.max.y}), place({g.max.x + slant * h, g.max.y}),
                 place({g.max.x, g.min.y})},
                g.uvMin, g.uvMax, color, params);
    }
}

void UiDrawList::FlattenPlain(const PlainTest& plainColor) {
    for (size_t q = 0; q < _vertices.size(); q += 4) {
        UiVertex* v = &_vertices[q];
        if (v[0].params.x != static_cast<float>(UiFill::Sprite) || PictureAtlas::IsWhite(v[1].uv, v[3].uv))
            continue;
        if (const std::optional<glm::vec4> color = plainColor(v[1].uv, v[3].uv)) MakeWhite(v, *color);
    }
}

void UiDrawList::SplitPlainParts(const PlainPartTest& plainPart) {
    // Quads smaller than this, or parts less than this share of them, are left whole.
    constexpr float kMinQuadArea = 48.0f * 48.0f, kMinShare = 0.3f;
    std::vector<std::optional<glm::ivec4>> clips;
    const std::vector<UiVertex>& vertices = TakeQuads(clips);
    for (size_t q = 0; q < clips.size(); ++q) {
        const UiVertex* v = &vertices[q * 4];
        const Box bounds = Bounds(v);
        std::optional<PictureAtlas::PlainPart> part;
        if (Upright(v) && Unmasked(v) && !PictureAtlas::IsWhite(v[1].uv, v[3].uv) &&
            bounds.Area() >= kMinQuadArea)
            part = plainPart(v[1].uv, v[3].uv);
        // The part's samples on the screen, where the picture is not squashed to a line.
        if (part && (v[3].uv.x == v[0].uv.x || v[1].uv.y == v[0].uv.y)) part.reset();
        const Box plain =
            part ? ScreenBoxOf(v, &UiVertex::uv, part->uvMin, part->uvMax).Intersect(bounds) : Box{};
        if (!part || plain.Area() < bounds.Area() * kMinShare) {
            AppendQuad(v, clips[q]);
            continue;
        }
        std::array<UiVertex, 4> middle = SubQuad(v, plain);
        MakeWhite(middle.data(), part->color);
        AppendQuad(middle.data(), clips[q]);
        for (const Box& rest : Around(bounds, plain))
            if (!rest.Empty()) AppendQuad(SubQuad(v, rest).data(), clips[q]);
    }
}

void UiDrawList::FlattenBlends(const BlendTest& blendOf) {
    for (size_t q = 0; q < _vertices.size(); q += 4) {
        UiVertex* v = &_vertices[q];
        if (v[0].params.x != static_cast<float>(UiFill::Sprite)) continue;
        const std::optional<PictureAtlas::Blend> blend = blendOf(v[1].uv, v[3].uv);
        if (!blend) continue;
        const glm::vec2 cellMin(blend->cell.x, blend->cell.y), cellSize(blend->cell.z, blend->cell.w);
        for (int i = 0; i < 4; ++i) {
            v[i].local = v[i].uv * static_cast<float>(PictureAtlas::kSize) - cellMin;
            v[i].color *=
                glm::mix(blend->top, blend->bottom, std::clamp(v[i].local.y / cellSize.y, 0.0f, 1.0f));
            v[i].params = {static_cast<float>(UiFill::Blend), cellSize.x, cellSize.y, 0.0f};
        }
    }
}

bool UiDrawList::IsOpaqueBlend(const UiVertex* q) {
    if (q[0].params.x != static_cast<float>(UiFill::Blend) || q[0].mask.w > 0.5f || !AllOpaque(q))
        return false;
    const glm::vec2 size(q[0].params.y, q[0].params.z);
    return std::all_of(q, q + 4, [&](const UiVertex& v) {
        return glm::all(glm::greaterThanEqual(v.local, glm::vec2(0.5f))) &&
               glm::all(glm::lessThanEqual(v.local, size - 0.5f));
    });
}

void UiDrawList::ComposeBlends() {
    std::vector<std::optional<glm::ivec4>> clips;
    const std::vector<UiVertex>& vertices = TakeQuads(clips);
    for (size_t q = 0; q < clips.size(); ++q) {
        const UiVertex* v = &vertices[q * 4];
        const float alpha = v[0].color.a;
        const bool blend = v[0].params.x == static_cast<float>(UiFill::Blend) && v[0].mask.w <= 0.5f &&
                           Upright(v) &&
                           std::all_of(v, v + 4, [&](const UiVertex& c) { return c.color.a == alpha; });
        const Box inside = blend ? BlendInterior(v).Intersect(Bounds(v)) : Box{};
        // An opaque blend is opaque inside on its own; a see-through one
        // over the plain opaque quad under most of its inside (the latest of
        // equals), with nothing drawn between them over the part they share.
        Box shared = alpha >= 1.0f ? inside : Box{};
        size_t underQuad = q;
        for (size_t p = q; alpha < 1.0f && !inside.Empty() && p-- > 0;) {
            const UiVertex* u = &vertices[p * 4];
            const Box overlap = inside.Intersect(Bounds(u));
            if (Plain(u) && AllOpaque(u) && clips[p] == clips[q] && overlap.Area() >= kMinOccluderArea &&
                overlap.Area() > shared.Area()) {
                underQuad = p;
                shared = overlap;
            }
        }
        for (size_t between = underQuad + 1; between < q; ++between)
            if (!ShareNoPixel(shared, Bounds(&vertices[between * 4]))) shared = Box{};
        if (alpha < 1.0f && underQuad == q) shared = Box{};
        if (shared.Area() < kMinOccluderArea) {
            AppendQuad(v, clips[q]);
            continue;
        }
        // The blend over the plain colour: GL's blending done here, the
        // result opaque; the colours still vary evenly across it.
        std::array<UiVertex, 4> composed = SubQuad(v, shared);
        const glm::vec3 under(vertices[underQuad * 4].color);
        const glm::vec2 size(v[0].params.y, v[0].params.z);
        for (UiVertex& c : composed) {
            if (alpha < 1.0f) c.color = glm::vec4(glm::mix(under, glm::vec3(c.color), alpha), 1.0f);
            c.local = glm::clamp(c.local, glm::vec2(0.5f), size - 0.5f);  // inside, as it is within rounding
        }
        for (const Box& rest : Around(Bounds(v), shared))
            if (!rest.Empty()) AppendQuad(SubQuad(v, rest).data(), clips[q]);
        AppendQuad(composed.data(), clips[q]);
    }
}

std::vector<glm::vec4> UiDrawList::HideCovered(const OpaqueTest& isOpaque, std::optional<glm::vec2> screen) {
    const Box view = screen ? Box{glm::vec2(0.0f), *screen} : ClipBox(std::nullopt);
    std::vector<std::optional<glm::ivec4>> clipOf;
    const std::vector<UiVertex>& vertices = TakeQuads(clipOf);
    const size_t quads = clipOf.size();

    struct Occluder {
        size_t quad;
        Box box;  // clipped
    };
    std::vector<Occluder> occluders;
    std::vector<glm::vec4> covered;
    for (size_t q = 0; q < quads; ++q) {
        const UiVertex* v = &vertices[q * 4];
        if (!Upright(v)) continue;
        const bool opaque = IsOpaqueBlend(v) || (Unmasked(v) && AllOpaque(v) && isOpaque(v[1].uv, v[3].uv));
        const Box box = Bounds(v).Intersect(ClipBox(clipOf[q]));
        if (!opaque || box.Area() < kMinOccluderArea) continue;
        occluders.push_back({q, box});
        covered.emplace_back(box.lo, box.hi);
    }

    // Cutting a plain quad pays when an occluder hides much of it (a panel
    // its backdrop); each part left is cut again by the others, a few times.
    constexpr float kMinCutShare = 0.1f;
    constexpr size_t kLookAhead = 64;  // quads searched for one that takes a plain quad's colour in
    std::vector<glm::vec4> colorOf(quads);
    for (size_t q = 0; q < quads; ++q) colorOf[q] = vertices[q * 4].color;
    constexpr int kMaxCuts = 4;
    std::array<UiVertex, 4> plainQuad;
    size_t top = 0;  // the last quad of the layers being drawn
    Box hole{};      // a later plain quad that took this one's colour in
    std::function<void(const Box&, int)> emit = [&](const Box& part, int cuts) {
        if (const Box in = hole.Intersect(part); !in.Empty()) {
            for (const Box& rest : Around(part, in))
                if (!rest.Empty()) emit(rest, cuts);
            return;
        }
        const Occluder* cut = nullptr;
        float cutArea = 0.0f;
        for (const Occluder& o : occluders) {
            if (o.quad <= top) continue;
            if (o.box.Contains(part)) return;
            const float area = o.box.Intersect(part).Area();
            if (area > cutArea) {
                cut = &o;
                cutArea = area;
            }
        }
        if (cut && cuts < kMaxCuts && cutArea >= part.Area() * kMinCutShare) {
            for (const Box& rest : Around(part, cut->box.Intersect(part)))
                if (!rest.Empty()) emit(rest, cuts + 1);
            return;
        }
        AppendQuad(SubQuad(plainQuad.data(), part).data(), clipOf[top]);
    };
    for (size_t q = 0; q < quads; ++q) {
        const UiVertex* v = &vertices[q * 4];
        const Box bounds = Bounds(v);
        const bool hidden = std::any_of(occluders.begin(), occluders.end(), [&](const Occluder& o) {
            return o.quad > q && o.box.Contains(bounds);
        });
        if (hidden) continue;
        if (!Plain(v)) {
            AppendQuad(v, clipOf[q]);
            continue;
        }
        // Plain layers straight over this one, of its rectangle and clip,
        // become one: this colour seen through theirs.
        glm::vec4 color = colorOf[q];
        for (top = q; top + 1 < quads; ++top) {
            const UiVertex* next = &vertices[(top + 1) * 4];
            const Box nextBounds = Bounds(next);
            if (!Plain(next) || nextBounds.lo != bounds.lo || nextBounds.hi != bounds.hi ||
                clipOf[top + 1] != clipOf[q])
                break;
            color = Over(color, colorOf[top + 1]);
        }
        // A later see-through plain quad within this see-through one, with
        // nothing drawn between them over it (a fading popup's panel middle
        // over its backdrop, its frame between), takes this colour in, and
        // this one leaves it out: one layer blended there instead of two.
        // (Under an opaque one, the cutting below does it.)
        // Only what lies on the screen counts (a panel growing in is larger).
        hole = Box{};
        for (size_t later = top + 1; color.a < 1.0f && later < quads && later <= top + kLookAhead; ++later) {
            const Box laterBounds = Bounds(&vertices[later * 4]).Intersect(view);
            if (!Plain(&vertices[later * 4]) || colorOf[later].a >= 1.0f || clipOf[later] != clipOf[q] ||
                laterBounds.Empty() || !bounds.Intersect(view).Contains(laterBounds) ||
                laterBounds.Area() < std::max(kMinOccluderArea, bounds.Area() * kMinCutShare))
                continue;
            bool alone = true;
            for (size_t between = top + 1; between < later && alone; ++between)
                alone = ShareNoPixel(Bounds(&vertices[between * 4]), laterBounds);
            if (!alone) continue;
            colorOf[later] = Over(color, colorOf[later]);
            hole = laterBounds;
            break;
        }
        std::copy(v, v + 4, plainQuad.begin());
        for (UiVertex& c : plainQuad) c.color = color;
        emit(bounds, 0);
        q = top;
    }
    return covered;
}

void UiDrawList::GatherRuns(const DrawKey& keyOf) {
    // How far back a quad looks for a run of its key.
    constexpr size_t kMaxRunsBack = 32;
    struct Run {
        int key;
        Box bounds;  // of all its quads
        std::vector<size_t> quads;
    };
    std::vector<std::optional<glm::ivec4>> clips;
    const std::vector<UiVertex>& vertices = TakeQuads(clips);
    std::vector<Run> runs;
    auto flush = [&] {
        for (const Run& run : runs)
            for (size_t q : run.quads) AppendQuad(&vertices[q * 4], clips[q]);
        runs.clear();
    };
    for (size_t q = 0; q < clips.size(); ++q) {
        if (q > 0 && clips[q] != clips[q - 1]) flush();
        const UiVertex* v = &vertices[q * 4];
        const int key = keyOf(v);
        const Box bounds = Bounds(v);
        auto overlaps = [&](const Run& run) {
            if (ShareNoPixel(run.bounds, bounds)) return false;
            return std::any_of(run.quads.begin(), run.quads.end(), [&](size_t other) {
                return !ShareNoPixel(Bounds(&vertices[other * 4]), bounds);
            });
        };
        Run* join = nullptr;
        for (size_t back = 0; back < runs.size() && back < kMaxRunsBack; ++back) {
            Run& run = runs[runs.size() - 1 - back];
            if (run.key == key) {
                join = &run;
                break;
            }
            if (overlaps(run)) break;
        }
        if (!join) join = &runs.emplace_back(Run{key, bounds, {}});
        join->bounds = {glm::min(join->bounds.lo, bounds.lo), glm::max(join->bounds.hi, bounds.hi)};
        join->quads.push_back(q);
    }
    flush();
}

std::vector<std::optional<glm::ivec4>> UiDrawList::QuadClips() const {
    std::vector<std::optional<glm::ivec4>> clips(_vertices.size() / 4);
    for (const UiDrawCommand& c : _commands)
        for (size_t q = c.firstIndex / 6; q < (c.firstIndex + c.indexCount) / 6; ++q) clips[q] = c.clip;
    return clips;
}

void UiDrawList::AppendQuad(const UiVertex* quad, const std::optional<glm::ivec4>& clip) {
    if (_commands.empty() || _commands.back().clip != clip)
        _commands.push_back({static_cast<uint32_t>(_indices.size()), 0, clip});
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), quad, quad + 4);
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    _commands.back().indexCount += 6;
}

const std::vector<UiVertex>& UiDrawList::TakeQuads(std::vector<std::optional<glm::ivec4>>& clips) {
    clips = QuadClips();
    _taken.swap(_vertices);  // both keep their memory from frame to frame
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    return _taken;
}

}  // namespace Engine
