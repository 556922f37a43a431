/*
 * Collects the UI's geometry on the CPU as vertices, indices and draw commands. Rectangles and
 * text both go through AddQuad, which appends to the last command while the clip stays the same.
 * The clip must therefore be set before the quads it applies to, while a wipe mask is written
 * afterwards onto vertices already added. Clear empties the lists and the clip for a new start.
 */
#include "engine/render/UiDrawList.h"

#include "engine/render/TextLayout.h"

namespace Engine {

void UiDrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clip.reset();
}

// Only remembered here; the next quad opens a command if the clip differs, so a clip with nothing
// drawn under it leaves no empty command.
void UiDrawList::SetClip(std::optional<glm::ivec4> clip) { _clip = clip; }

void UiDrawList::AddQuad(const std::array<glm::vec2, 4>& c, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                         const glm::vec4& params, glm::vec2 localMin, glm::vec2 localMax) {
    if (_commands.empty() || _commands.back().clip != _clip)
        _commands.push_back({static_cast<uint32_t>(_indices.size()), 0, _clip});
    // Indices count from the whole list, not from the command: the second quad has base 4 and adds
    // 4, 5, 6 and 4, 5, 6's neighbours 4, 6, 7 as its two triangles.
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    // uv v runs from the top of the picture, so the upper corners take uvMin.y.
    _vertices.push_back({c[0], {uvMin.x, uvMax.y}, {localMin.x, localMin.y}, color, params});
    _vertices.push_back({c[1], {uvMin.x, uvMin.y}, {localMin.x, localMax.y}, color, params});
    _vertices.push_back({c[2], {uvMax.x, uvMin.y}, {localMax.x, localMax.y}, color, params});
    _vertices.push_back({c[3], {uvMax.x, uvMax.y}, {localMax.x, localMin.y}, color, params});
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    _commands.back().indexCount += 6;
}

void UiDrawList::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                         const glm::vec4& params) {
    AddQuad({min, glm::vec2(min.x, max.y), max, glm::vec2(max.x, min.y)}, uvMin, uvMax, color, params);
}

// Masks everything from firstVertex to the end, so the caller notes the vertex count before adding
// the quads to be wiped.
void UiDrawList::ApplyWipeMask(size_t firstVertex, const UiWipeMask& mask) {
    // The floor keeps a mask of no width or height from dividing by zero.
    const glm::vec2 size = glm::max(mask.max - mask.min, glm::vec2(1e-3f));
    for (size_t i = firstVertex; i < _vertices.size(); ++i) {
        const glm::vec2 local = (_vertices[i].position - mask.min) / size;
        _vertices[i].mask = {local, mask.percent, mask.uncovering ? 2.0f : 1.0f};
    }
}

void UiDrawList::AddText(const TextLayoutResult& layout, glm::vec2 rectSize, const std::array<glm::vec2, 4>& corners,
                         const glm::vec4& color, float boldness, bool italic) {
    if (rectSize.x <= 0.0f || rectSize.y <= 0.0f) return;
    // Steps along the rectangle's edges per layout pixel, so text follows a scaled or rotated box:
    // 200 layout pixels across corners 100 apart give steps of 0.5.
    const glm::vec2 across = (corners[3] - corners[0]) / rectSize.x;
    const glm::vec2 up = (corners[1] - corners[0]) / rectSize.y;
    auto place = [&](glm::vec2 p) { return corners[0] + across * p.x + up * p.y; };
    const float slant = italic ? 0.2f : 0.0f;  // shear of the top against the baseline, per unit of height
    const glm::vec4 params(static_cast<float>(UiFill::Text), boldness, 0.0f, 0.0f);
    for (const PlacedGlyph& g : layout.glyphs) {
        const float h = g.max.y - g.min.y;
        // Only the top corners shift for italics, by the glyph's own height: 20 high moves them 4
        // to the right.
        AddQuad({place(g.min), place({g.min.x + slant * h, g.max.y}), place({g.max.x + slant * h, g.max.y}),
                 place({g.max.x, g.min.y})},
                g.uvMin, g.uvMax, color, params);
    }
}

}  // namespace Engine
