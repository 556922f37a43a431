#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/internal/PictureAtlas.h"

namespace Engine {

// How the UI shader fills a quad (the x of UiVertex::params).
enum class UiFill : int {
    Sprite = 0,  // the picture atlas times the colour
    Text = 1,    // a glyph from the font's distance field; params.y thickens it (bold)
    Radial = 2,  // a pie of the picture: params.y amount, z origin, w method * 2 + clockwise
    Wipe = 3,    // the full-screen wipe: params.y covered fraction, z 1 while uncovering
    Flash = 4,   // a light band across the picture: params.y progress 0..1
    Blend = 5,   // a vertical blend in the vertex colours, no picture read: local is the point
                 // in the picture's pixels, params.yz its size, whose edges fade as filtering would
};

struct UiVertex {
    glm::vec2 position{0.0f};  // screen pixels, origin at the bottom left
    glm::vec2 uv{0.0f};        // atlas fractions
    glm::vec2 local{0.0f};     // 0..1 across the graphic's rectangle (fills, wipes)
    glm::vec4 color{1.0f};
    glm::vec4 params{0.0f};
    // A wipe over the graphic (the splash's contents are masked by its cover):
    // xy 0..1 across the wipe's rectangle, z its covered fraction, w 0 for
    // none, 1 while covering, 2 while uncovering.
    glm::vec4 mask{0.0f};
};

// A full-screen wipe that masks the graphics drawn over it, in screen pixels.
struct UiWipeMask {
    glm::vec2 min{0.0f};
    glm::vec2 max{1.0f};
    float percent = 1.0f;  // covered fraction
    bool uncovering = false;
};

// A run of triangles drawn with one clip rectangle.
struct UiDrawCommand {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::optional<glm::ivec4> clip;  // x, y, width, height in screen pixels
};

// The UI of one frame as quads in drawing order, built on the CPU; the GL
// side uploads it at once and draws it in as few calls as the clips allow.
class UiDrawList {
public:
    void Clear();
    void SetClip(std::optional<glm::ivec4> clip);
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color, const glm::vec4& params, glm::vec2 localMin = glm::vec2(0.0f),
                 glm::vec2 localMax = glm::vec2(1.0f));
    // An upright quad in screen pixels.
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                 const glm::vec4& params = glm::vec4(0.0f));

    // Laid-out glyphs of a text whose rectangle (`rectSize` units) lies at
    // `corners` on the screen; rotation and scale follow the corners.
    void AddText(const struct TextLayoutResult& layout, glm::vec2 rectSize,
                 const std::array<glm::vec2, 4>& corners, const glm::vec4& color, float boldness = 0.0f,
                 bool italic = false);

    // Masks the vertices from `firstVertex` on by the wipe: they show only
    // where it covers, with its soft edge.
    void ApplyWipeMask(size_t firstVertex, const UiWipeMask& mask);

    // The one colour of the picture between two atlas corners, if it has one.
    using PlainTest = std::function<std::optional<glm::vec4>(glm::vec2 uvMin, glm::vec2 uvMax)>;
    // A picture quad that reads one colour only (the middle of a sliced
    // rounded box) becomes a quad of the white cell in its colour times that
    // one: the same pixels, drawn without reading the picture, and plain for
    // HideCovered.
    void FlattenPlain(const PlainTest& plainColor);

    // The largest one-colour part of the picture between two atlas corners.
    using PlainPartTest =
        std::function<std::optional<PictureAtlas::PlainPart>(glm::vec2 uvMin, glm::vec2 uvMax)>;
    // A large upright picture quad with a large part of one colour (a
    // rounded panel's edge strip inside its rim) becomes that part as a quad
    // of the white cell in the composed colour, and the rest of the picture
    // around it: the same pixels, most of them without reading the picture,
    // and plain for HideCovered.
    void SplitPlainParts(const PlainPartTest& plainPart);

    // The blend picture between two atlas corners, if it is one.
    using BlendTest = std::function<std::optional<PictureAtlas::Blend>(glm::vec2 uvMin, glm::vec2 uvMax)>;
    // A picture quad of a whole blend picture (a panel's stretched gradient)
    // becomes a Blend quad: its colours at its corners, the picture's pixels
    // in `local`; the shader works the pixels out without reading the picture.
    void FlattenBlends(const BlendTest& blendOf);

    // Where a blend quad reads no fading edge and is opaque, or is see-through
    // straight over an opaque plain quad (the results panel's gradient over
    // the panel's middle, the two composed here), that part becomes a blend
    // opaque all over, and the rest of the blend quads around it: the plain
    // quad is left for HideCovered to cut around it.
    void ComposeBlends();
    // True when the quad is a blend that shows opaque all over (no fading
    // edge within it): drawn without blending, and it hides what is under it.
    static bool IsOpaqueBlend(const UiVertex* quad);

    // True when every pixel of the picture between two atlas corners is opaque.
    using OpaqueTest = std::function<bool(glm::vec2 uvMin, glm::vec2 uvMax)>;
    // Leaves out what the list's own opaque quads hide, with the same
    // picture on the screen: a quad wholly under a later opaque upright one
    // is dropped, a plain one (a single colour, as a popup's backdrop) under
    // part of one keeps only the rest, and a plain quad straight over
    // another of the same rectangle becomes one of the two colours
    // composed, as does a see-through plain quad within an earlier
    // see-through one with nothing between them over it. Returns the screen rectangles (min x, min y, max x,
    // max y) that opaque quads cover, which nothing drawn before the list shows. `screen`: the frame's size,
    // beyond which nothing shows (none: unbounded).
    std::vector<glm::vec4> HideCovered(const OpaqueTest& isOpaque, std::optional<glm::vec2> screen = {});

    // Which draw a quad goes in (the GL side's shader build and blending).
    using DrawKey = std::function<int(const UiVertex* quad)>;
    // Moves quads of one draw key together, so the list takes fewer draws,
    // with the same pixels: a quad moves back to the last run of its key
    // within its clip only past quads it does not overlap.
    void GatherRuns(const DrawKey& keyOf);

    const std::vector<UiVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    const std::vector<UiDrawCommand>& commands() const { return _commands; }
    int quadCount() const { return static_cast<int>(_vertices.size() / 4); }

private:
    // The clip rectangle each quad is drawn with.
    std::vector<std::optional<glm::ivec4>> QuadClips() const;
    // Appends a quad's four vertices (and its six indices) under `clip`.
    void AppendQuad(const UiVertex* quad, const std::optional<glm::ivec4>& clip);
    // Empties the list, handing back its vertices (valid until the next
    // call) and each quad's clip, to be built again.
    const std::vector<UiVertex>& TakeQuads(std::vector<std::optional<glm::ivec4>>& clips);

    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UiDrawCommand> _commands;
    std::optional<glm::ivec4> _clip;
    std::vector<UiVertex> _taken;  // the vertices being built again
};

}  // namespace Engine
