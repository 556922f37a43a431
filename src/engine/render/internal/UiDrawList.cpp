#include "engine/render/internal/UiDrawList.h"

#include <algorithm>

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
    const glm::vec4 white = PictureAtlas::WhiteUvRect();
    const glm::vec2 whiteMin(white.x, white.y), whiteMax = whiteMin + glm::vec2(white.z, white.w);
    for (size_t q = 0; q < _vertices.size(); q += 4) {
        UiVertex* v = &_vertices[q];
        if (v[0].params.x != static_cast<float>(UiFill::Sprite) || PictureAtlas::IsWhite(v[1].uv, v[3].uv))
            continue;
        const std::optional<glm::vec4> color = plainColor(v[1].uv, v[3].uv);
        if (!color) continue;
        // Corners as AddQuad lays them: v runs from the top of the picture.
        const glm::vec2 uvs[4] = {{whiteMin.x, whiteMax.y}, whiteMin, {whiteMax.x, whiteMin.y}, whiteMax};
        for (int i = 0; i < 4; ++i) {
            v[i].uv = uvs[i];
            v[i].color *= *color;
        }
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

std::vector<glm::vec4> UiDrawList::HideCovered(const OpaqueTest& isOpaque) {
    const size_t quads = _vertices.size() / 4;
    std::vector<std::optional<glm::ivec4>> clipOf(quads);
    for (const UiDrawCommand& c : _commands)
        for (size_t q = c.firstIndex / 6; q < (c.firstIndex + c.indexCount) / 6; ++q) clipOf[q] = c.clip;

    struct Occluder {
        size_t quad;
        Box box;  // clipped
    };
    std::vector<Occluder> occluders;
    std::vector<glm::vec4> covered;
    for (size_t q = 0; q < quads; ++q) {
        const UiVertex* v = &_vertices[q * 4];
        if (!Upright(v) || !Unmasked(v) || v[0].color.a < 1.0f) continue;
        const Box box = Bounds(v).Intersect(ClipBox(clipOf[q]));
        if (box.Area() < kMinOccluderArea || !isOpaque(v[1].uv, v[3].uv)) continue;
        occluders.push_back({q, box});
        covered.emplace_back(box.lo, box.hi);
    }

    std::vector<UiVertex> vertices = std::move(_vertices);
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    const std::optional<glm::ivec4> clipAfter = _clip;
    for (size_t q = 0; q < quads; ++q) {
        UiVertex* v = &vertices[q * 4];
        const Box bounds = Bounds(v);
        const Occluder* cut = nullptr;
        bool hidden = false;
        const bool plain = Plain(v);
        for (const Occluder& o : occluders) {
            if (o.quad <= q) continue;
            if (o.box.Contains(bounds)) {
                hidden = true;
                break;
            }
            if (plain && o.box.Intersect(bounds).Area() > (cut ? cut->box.Intersect(bounds).Area() : 0.0f))
                cut = &o;
        }
        if (hidden) continue;
        // Cutting pays when the occluder hides much of the quad, as a panel its backdrop.
        if (cut && cut->box.Intersect(bounds).Area() < bounds.Area() * 0.25f) cut = nullptr;
        _clip = clipOf[q];
        glm::vec4 color = v[0].color;
        if (plain) {
            // Plain layers straight over this one, of its rectangle and clip,
            // become one: this colour seen through theirs.
            for (; q + 1 < quads && !(cut && cut->quad == q + 1); ++q) {
                const UiVertex* next = &vertices[(q + 1) * 4];
                const Box nextBounds = Bounds(next);
                if (!Plain(next) || nextBounds.lo != bounds.lo || nextBounds.hi != bounds.hi ||
                    clipOf[q + 1] != _clip)
                    break;
                const glm::vec4 top = next[0].color;
                const float alpha = top.a + color.a * (1.0f - top.a);
                const glm::vec3 rgb =
                    alpha > 0.0f
                        ? (glm::vec3(top) * top.a + glm::vec3(color) * color.a * (1.0f - top.a)) / alpha
                        : glm::vec3(0.0f);
                color = glm::vec4(rgb, alpha);
            }
        }
        if (cut) {
            // The parts of the plain quad around the occluder: below, above, left, right.
            const Box in = cut->box.Intersect(bounds);
            const Box parts[4] = {{bounds.lo, {bounds.hi.x, in.lo.y}},
                                  {{bounds.lo.x, in.hi.y}, bounds.hi},
                                  {{bounds.lo.x, in.lo.y}, {in.lo.x, in.hi.y}},
                                  {{in.hi.x, in.lo.y}, {bounds.hi.x, in.hi.y}}};
            for (const Box& part : parts)
                if (!part.Empty())
                    AddQuad(
                        {part.lo, glm::vec2(part.lo.x, part.hi.y), part.hi, glm::vec2(part.hi.x, part.lo.y)},
                        v[1].uv, v[3].uv, color, v[0].params);
            continue;
        }
        if (_commands.empty() || _commands.back().clip != _clip)
            _commands.push_back({static_cast<uint32_t>(_indices.size()), 0, _clip});
        const uint32_t base = static_cast<uint32_t>(_vertices.size());
        for (int i = 0; i < 4; ++i) {
            _vertices.push_back(v[i]);
            _vertices.back().color = plain ? color : v[i].color;
        }
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        _commands.back().indexCount += 6;
    }
    _clip = clipAfter;
    return covered;
}

}  // namespace Engine
