#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

namespace Engine {

// The one texture that holds every generated UI picture: cells packed along
// a skyline (each picture goes where the free space below the cells already
// placed starts highest, so small pictures fill in beside tall ones), their
// pixels queued until the GPU side uploads them. Cells hold a pixel of gutter
// so bilinear filtering never bleeds between pictures. A 4x4 white cell in
// the corner serves plain coloured rectangles.
//
// The atlas starts small and doubles both ways when a picture does not fit,
// every cell keeping its place, up to kSize: 1040, which holds the white
// cell and four rows of four 256-pixel previews with their gutters (a 2048
// atlas held 16 MB in the software driver, this one 4.3). Cells and texture coordinates
// are in the largest atlas's space (fractions of kSize); the GPU side
// scales them to the texture's size. When a picture no longer fits the
// largest atlas, it is flushed at the start of the next frame
// (`FlushIfRequested`): every cell is forgotten and the pictures still drawn
// are made again from their recipes or models, so a long session never runs
// out and the atlas never grows past its one texture.
class PictureAtlas {
public:
    static constexpr int kSize = 1040;
    static constexpr int kFirstSize = kSize / 2;

    struct Upload {
        glm::ivec4 cell;  // x, y (from the top), width, height
        std::vector<uint8_t> rgba;
    };

    static PictureAtlas& Get();
    PictureAtlas();  // the game uses Get(); tests make their own

    // A free cell of `size` pixels; false when the atlas is full, which
    // requests a flush.
    bool Allocate(glm::ivec2 size, glm::ivec4& cell);
    bool IsFlushRequested() const { return _flushRequested; }
    // Flushes (Reset) when a picture did not fit; true when it did so.
    bool FlushIfRequested();
    int flushCount() const { return _flushes; }
    // Queues a picture's pixels for the GPU and notes where it is opaque.
    void QueueUpload(const glm::ivec4& cell, std::vector<uint8_t> rgba);
    // True when every pixel that filtering reads for samples between `uvMin`
    // and `uvMax` (texture fractions, either corner first) is opaque, in one
    // picture queued since the last reset (or the white cell).
    bool IsOpaque(glm::vec2 uvMin, glm::vec2 uvMax) const;
    // The colour (0..1) of every pixel that filtering reads for samples
    // between the corners, when they are all alike (the middle of a rounded
    // box, the white cell); nothing otherwise.
    std::optional<glm::vec4> PlainColor(glm::vec2 uvMin, glm::vec2 uvMax) const;
    // The largest rectangle of samples between the corners (texture
    // fractions, either corner first) that read one colour only, as the
    // inside of a rounded box's edge strip beside its rim: the rectangle
    // (lower corner first) and its colour (0..1).
    struct PlainPart {
        glm::vec2 uvMin, uvMax;
        glm::vec4 color;
    };
    std::optional<PlainPart> LargestPlainPart(glm::vec2 uvMin, glm::vec2 uvMax) const;
    // An opaque picture whose rows are each one colour, blending evenly from
    // the top row to the bottom one (a vertical gradient).
    struct Blend {
        glm::ivec4 cell;
        glm::vec4 top, bottom;  // 0..1, at the picture's top and bottom edges
    };
    // The blend picture whose cell the corners span exactly, if they do.
    std::optional<Blend> BlendOf(glm::vec2 uvMin, glm::vec2 uvMax) const;
    std::vector<Upload> TakeUploads();
    // The cell in texture fractions: x, y, width, height (y from the top).
    static glm::vec4 UvRect(const glm::ivec4& cell);
    static glm::vec4 WhiteUvRect();
    // True when a quad between these texture corners reads only the white
    // cell: it is its colour all over.
    static bool IsWhite(glm::vec2 uvA, glm::vec2 uvB);
    // Forgets every cell; a new GPU texture (a new renderer) starts this way.
    // Pictures made before carry the old generation and are made again.
    void Reset();
    int generation() const { return _generation; }
    // The texture's size now (kFirstSize to kSize each way); the top-left part of kSize.
    glm::ivec2 size() const { return _size; }

private:
    // The pixels (x, y from the atlas's top left) that bilinear filtering
    // reads for samples between two texture corners.
    struct Texels {
        glm::ivec2 first, last;
        bool Inside(const glm::ivec4& cell) const;
    };
    static Texels TexelsRead(glm::vec2 uvMin, glm::vec2 uvMax);
    void AddPlainRuns(const glm::ivec4& cell, const std::vector<uint8_t>& rgba);
    void AddBlend(const glm::ivec4& cell, const std::vector<uint8_t>& rgba);
    int _generation = 0;
    int _flushes = 0;
    bool _flushRequested = false;
    // The skyline: spans left to right across the texture, each free from
    // row y down.
    struct Span {
        int x, y, width;
    };
    std::vector<Span> _skyline;
    glm::ivec2 _size{kFirstSize};
    std::vector<Upload> _uploads;
    // Where each uploaded picture is opaque: per row, the run of opaque
    // pixels through its middle (x0, x1 from the cell's left; none when
    // x1 <= x0). One run a row describes boxes, rounded boxes and discs.
    struct OpaqueRuns {
        glm::ivec4 cell;
        std::vector<glm::i16vec2> rows;
    };
    std::vector<OpaqueRuns> _opaque;
    // Where each uploaded picture is one colour: per row, the run of pixels
    // alike to its middle one, and their colour.
    struct PlainRuns {
        glm::ivec4 cell;
        std::vector<glm::i16vec2> rows;
        std::vector<glm::u8vec4> colors;
    };
    std::vector<PlainRuns> _plain;
    std::vector<Blend> _blends;
};

}  // namespace Engine
