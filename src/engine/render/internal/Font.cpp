#include "engine/render/internal/Font.h"

#include <stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

struct Font::MappedFile {
    unsigned char* data = nullptr;
    size_t size = 0;
    ~MappedFile() {
        if (data) munmap(data, size);
    }
};

namespace {
// A TrueType file starts with a 12-byte header (or a collection's); anything
// shorter would send the reader past the end.
constexpr size_t kSmallestFont = 12;
}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "font '" + path + "': cannot open the file (" + std::strerror(errno) + ")";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->_file = std::make_unique<MappedFile>();
    struct stat info {};
    if (fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) >= kSmallestFont) {
        void* mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            font->_file->data = static_cast<unsigned char*>(mapped);
            font->_file->size = static_cast<size_t>(info.st_size);
        }
    }
    close(fd);
    if (!font->_file->data) {
        error = "font '" + path + "': cannot read the file, or it is too short to be a font";
        return nullptr;
    }
    const unsigned char* data = font->_file->data;
    const int offset = stbtt_GetFontOffsetForIndex(data, faceIndex);
    font->_info = std::make_unique<stbtt_fontinfo>();
    if (offset < 0 || static_cast<size_t>(offset) + kSmallestFont > font->_file->size ||
        !stbtt_InitFont(font->_info.get(), data, offset)) {
        error = "font '" + path + "': face " + std::to_string(faceIndex) + " is not a readable TrueType face";
        return nullptr;
    }
    font->_scale = stbtt_ScaleForPixelHeight(font->_info.get(), kBasePixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font->_info.get(), &ascent, &descent, &gap);
    font->_ascent = ascent * font->_scale;
    font->_descent = descent * font->_scale;
    font->_lineGap = gap * font->_scale;
    font->_atlas.assign(static_cast<size_t>(kAtlasSize) * font->_height, 0);
    return font;
}

// The browser build packs a copy cut to the glyphs the game uses.
#ifndef FORMDASH_FONT_FILE
#define FORMDASH_FONT_FILE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

const char* Font::DefaultPath() { return FORMDASH_FONT_FILE; }

Font* Font::Default() {
    static std::unique_ptr<Font> font = [] {
        std::string error;
        auto loaded = Load(DefaultPath(), 0, error);
        if (!loaded) Log::Error(error + " (install fonts-wqy-microhei: scripts/setup.sh); text is not drawn");
        return loaded;
    }();
    return font.get();
}

Font::~Font() = default;

bool Font::Pack(int width, int height, glm::ivec2& at) {
    // Shelves: glyphs of similar height share rows; one pixel gap between them.
    if (_shelfX + width + 1 > kAtlasSize) {
        _shelfY += _shelfHeight + 1;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (width > kAtlasSize || height > kAtlasSize) return false;
    if (_shelfY + height > _height) {
        if (_shelfY + height > kAtlasSize) return false;
        // Taller, keeping every glyph where it is.
        while (_shelfY + height > _height) _height *= 2;
        _atlas.resize(static_cast<size_t>(kAtlasSize) * _height, 0);
        MarkAllDirty();
    }
    at = {_shelfX, _shelfY};
    _shelfX += width + 1;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

Glyph Font::GetGlyph(char32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return it->second;

    _fileRead = true;
    Glyph glyph;
    int advance = 0, bearing = 0;
    const int index = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint));
    stbtt_GetGlyphHMetrics(_info.get(), index, &advance, &bearing);
    glyph.advance = advance * _scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(_info.get(), _scale, index, kPadding, kOnEdge,
                                           static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
    glm::ivec2 at(0);
    if (sdf && !Pack(w, h, at)) {
        // The atlas is full: start it again; glyphs already laid out this
        // frame may show wrong pictures for one frame.
        Log::Warning("Font atlas full after " + std::to_string(_glyphs.size()) + " glyphs; repacking");
        _glyphs.clear();
        ++_generation;
        std::fill(_atlas.begin(), _atlas.end(), 0);
        _shelfX = _shelfY = _shelfHeight = 0;
        MarkAllDirty();
        Pack(w, h, at);
    }
    if (sdf) {
        for (int y = 0; y < h; ++y)
            std::copy_n(sdf + y * w, w, _atlas.data() + (at.y + y) * kAtlasSize + at.x);
        stbtt_FreeSDF(sdf, nullptr);
        glyph.atlasRect = {at.x, at.y, w, h};
        glyph.size = {w, h};
        // stb measures y downwards from the baseline to the picture's top.
        glyph.offset = {xoff, -(yoff + h)};
        _dirtyMin = std::min(_dirtyMin <= _dirtyMax ? _dirtyMin : at.y, at.y);
        _dirtyMax = std::max(_dirtyMax, at.y + h - 1);
    }
    return _glyphs.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) {
    // Kept per pair: a layout asks for every pair again, and the lookup
    // reads the file's character map and positioning tables.
    const uint64_t pair = static_cast<uint64_t>(left) << 32 | right;
    auto it = _kerning.find(pair);
    if (it == _kerning.end()) {
        _fileRead = true;
        it = _kerning
                 .emplace(pair, stbtt_GetCodepointKernAdvance(_info.get(), static_cast<int>(left),
                                                              static_cast<int>(right)) *
                                    _scale)
                 .first;
    }
    return it->second;
}

void Font::ClearDirty() {
    _dirtyMin = 0;
    _dirtyMax = -1;
}

void Font::ReleaseFilePages() {
    if (!_fileRead) return;
    _fileRead = false;
    // A page fault on the mapping brings a whole run of the file in (the page
    // cache's folio around it), so the glyphs and pairs of a session kept
    // 1-2 MB of the CJK face resident for a few hundred glyphs. The mapping
    // is read-only: dropped pages come back from the page cache if needed.
    madvise(_file->data, _file->size, MADV_DONTNEED);
}

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Reject overlong forms, surrogates and values past Unicode.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

}  // namespace Engine
