#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

struct stbtt_fontinfo;

namespace Engine {

// A glyph of the font at its base size, in pixels with y up: the box of its
// picture relative to the pen on the baseline, and how far the pen moves.
struct Glyph {
    glm::vec2 offset{0.0f};  // lower-left corner of the picture from the pen
    glm::vec2 size{0.0f};
    float advance = 0.0f;
    glm::ivec4 atlasRect{0};  // x, y (from the top), width, height in atlas pixels
};

// A TrueType face (the CJK-capable one by default) whose glyphs are turned
// into signed-distance pictures on first use and packed into one atlas, so
// text stays sharp at every size and any code point the game shows works.
class Font {
public:
    static constexpr float kBasePixelHeight = 36.0f;  // glyph pictures are made at this size
    static constexpr int kPadding = 4;                // pixels of distance field around each glyph
    static constexpr int kAtlasSize = 2048;           // the atlas's width, and its height at most
    static constexpr int kFirstAtlasHeight = 128;
    static constexpr uint8_t kOnEdge = 180;  // distance value on the outline

    // Loads face `faceIndex` of a font file (.ttf or .ttc); nullptr with
    // `error` naming the file when it cannot be read or is no font.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex, std::string& error);
    // The game's font, loaded once; nullptr (with one error logged) when missing.
    static Font* Default();
    static const char* DefaultPath();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    Glyph GetGlyph(char32_t codepoint);            // by value: a full atlas repacks and drops the old glyphs
    float Kerning(char32_t left, char32_t right);  // base pixels
    float ascent() const { return _ascent; }       // base pixels above the baseline
    float descent() const { return _descent; }     // base pixels below it (negative)
    float lineHeight() const { return _ascent - _descent + _lineGap; }

    // The atlas (one byte per pixel, top row first, kAtlasSize wide and
    // atlasHeight() high) and the rows changed since the last upload; the GPU
    // side copies them and calls ClearDirty. It starts a few rows high and
    // doubles its height when a glyph does not fit, up to kAtlasSize; glyphs
    // keep their places, and their texture coordinates are fractions of
    // kAtlasSize both ways (the GPU side scales v to the height).
    const std::vector<uint8_t>& atlasPixels() const { return _atlas; }
    int atlasHeight() const { return _height; }
    bool IsDirty() const { return _dirtyMax >= _dirtyMin; }
    glm::ivec2 dirtyRows() const { return {_dirtyMin, _dirtyMax}; }
    void ClearDirty();
    void MarkAllDirty() { _dirtyMin = 0, _dirtyMax = _height - 1; }  // a new GPU texture needs it all
    // Drops the font file's pages from memory when glyphs or pairs were read
    // from it since the last call (the renderer calls it once a frame).
    void ReleaseFilePages();
    int glyphCount() const { return static_cast<int>(_glyphs.size()); }
    // Goes up each time a full atlas is packed again: layouts made before
    // point at pictures that are gone.
    int generation() const { return _generation; }

private:
    Font() = default;
    bool Pack(int width, int height, glm::ivec2& at);

    // The font file is mapped, not read: only the pages glyphs are made from
    // come into memory (the CJK face is 5 MB; the game shows a few hundred glyphs).
    struct MappedFile;
    std::unique_ptr<MappedFile> _file;
    std::unique_ptr<stbtt_fontinfo> _info;
    bool _fileRead = true;  // the file was read since its pages were last dropped
    float _scale = 1.0f;
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<uint64_t, float> _kerning;  // by left << 32 | right
    std::vector<uint8_t> _atlas;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    int _height = kFirstAtlasHeight;
    int _dirtyMin = 0, _dirtyMax = -1;
    int _generation = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD, one per byte.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace Engine
