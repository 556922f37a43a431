/*
 * Packs pictures into one texture and remembers enough about their pixels to tell the drawing side
 * where a quad is opaque, one colour or an even gradient. A caller gets a cell from Allocate and
 * hands its pixels to QueueUpload, which records runs and blends before queuing them for
 * TakeUploads. The queries then work from those records alone, since the pixels have left by the
 * time quads are drawn. An Allocate that fails for lack of room raises a flag, and the cells stay
 * valid until FlushIfRequested or Reset drops them together with the records.
 */
#include "engine/render/internal/PictureAtlas.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Engine {

namespace {
constexpr int kGutter = 1;
constexpr int kWhite = 4;
}  // namespace

PictureAtlas& PictureAtlas::Get() {
    static PictureAtlas atlas;
    return atlas;
}

PictureAtlas::PictureAtlas() { Reset(); }

void PictureAtlas::Reset() {
    // The constructor comes through here too, so a new atlas is already at generation 1. The size
    // is left alone: an atlas that has grown stays grown after a flush.
    ++_generation;
    _flushRequested = false;
    // Pixels still waiting belong to cells that are about to be handed out again, so they must not
    // reach the texture.
    _uploads.clear();
    _opaque.clear();
    _plain.clear();
    _blends.clear();
    // A gutter along the texture's top and left edges too, where filtering
    // would otherwise repeat a picture's edge instead of fading it out.
    _skyline = {{kGutter, kGutter, _size.x - kGutter}};
    glm::ivec4 white;
    // This cannot fail: the flush flag is cleared and the skyline is empty by now. It has to be
    // the first allocation, because the white cell's place is assumed to be fixed by WhiteUvRect,
    // PlainColor and IsOpaque.
    Allocate({kWhite, kWhite}, white);  // the first cell: (kGutter, kGutter)
    _uploads.push_back({white, std::vector<uint8_t>(kWhite * kWhite * 4, 255)});
}

bool PictureAtlas::Allocate(glm::ivec2 size, glm::ivec4& cell) {
    // A picture over the largest size is refused without asking for a flush, since emptying the
    // atlas would not make it fit.
    if (size.x <= 0 || size.y <= 0 || size.x + 2 * kGutter > kSize || size.y + 2 * kGutter > kSize)
        return false;
    if (_flushRequested) return false;        // full: nothing more until the flush
    const glm::ivec2 taken = size + kGutter;  // the picture and the gutter right of and below it
    size_t best = 0;
    int bestY = 0;
    for (;;) {
        // The height doubles as the "nothing found" mark: a place that fits has its top above it.
        bestY = _size.y;
        for (size_t i = 0; i < _skyline.size() && _skyline[i].x + taken.x <= _size.x; ++i) {
            // The picture's top: the lowest free row under all of it.
            int top = 0;
            for (size_t j = i; j < _skyline.size() && _skyline[j].x < _skyline[i].x + taken.x; ++j)
                top = std::max(top, _skyline[j].y);
            // The strict comparison keeps the leftmost of several equally high places.
            if (top + taken.y <= _size.y && top < bestY) {
                bestY = top;
                best = i;
            }
        }
        if (bestY < _size.y) break;
        // At the largest size the only way on is a flush. Growing from 520 reaches 1040 in one
        // step, so the search runs at most twice.
        if (_size.x >= kSize) {
            _flushRequested = true;
            return false;
        }
        // Twice as wide and high: every cell stays where it is, the new
        // columns are free from the top.
        _skyline.push_back({_size.x, kGutter, _size.x});
        // Only after the new span is added, which needs the old width: from 520, it starts at
        // column 520 and is 520 wide.
        _size *= 2;
    }
    const int x = _skyline[best].x;
    cell = {x, bestY, size.x, size.y};
    // The new span over the picture replaces what it covers.
    size_t end = best;
    while (end < _skyline.size() && _skyline[end].x + _skyline[end].width <= x + taken.x) ++end;
    // The last span may stick out to the right of the picture; it keeps only that part. For the
    // white cell in a fresh 520 atlas, 5 columns are taken from {1, 1, 519}, leaving {6, 1, 514}
    // beside the new {1, 6, 5}.
    if (end < _skyline.size() && _skyline[end].x < x + taken.x) {
        Span& cut = _skyline[end];
        // The width is worked out from the old x, so it must change first.
        cut.width -= x + taken.x - cut.x;
        cut.x = x + taken.x;
    }
    _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(best),
                   _skyline.begin() + static_cast<std::ptrdiff_t>(end));
    _skyline.insert(_skyline.begin() + static_cast<std::ptrdiff_t>(best), {x, bestY + taken.y, taken.x});
    // Neighbours at one height are one span.
    for (size_t i = 0; i + 1 < _skyline.size();) {
        if (_skyline[i].y == _skyline[i + 1].y) {
            // The index stays put after a merge, so the widened span is compared with its next
            // neighbour as well.
            _skyline[i].width += _skyline[i + 1].width;
            _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
    return true;
}

bool PictureAtlas::FlushIfRequested() {
    if (!_flushRequested) return false;
    Reset();
    // Counts only flushes made for lack of room, not direct calls of Reset.
    ++_flushes;
    return true;
}

void PictureAtlas::QueueUpload(const glm::ivec4& cell, std::vector<uint8_t> rgba) {
    // Pixels that do not match the cell's size are still queued, but nothing is recorded about
    // them, so the queries make no claim for that picture.
    if (rgba.size() == static_cast<size_t>(cell.z) * cell.w * 4) {
        OpaqueRuns picture{cell, std::vector<glm::i16vec2>(static_cast<size_t>(cell.w))};
        bool any = false;
        for (int y = 0; y < cell.w; ++y) {
            auto opaque = [&](int x) { return rgba[(static_cast<size_t>(y) * cell.z + x) * 4 + 3] == 255; };
            int x0 = cell.z / 2, x1 = x0;
            // The run must pass through the middle column; a row that is not opaque there keeps an
            // empty run, even if it is opaque elsewhere.
            if (!opaque(x0)) continue;
            while (x0 > 0 && opaque(x0 - 1)) --x0;
            while (x1 + 1 < cell.z && opaque(x1 + 1)) ++x1;
            // The end is exclusive: a row 8 wide with only its first and last pixels see-through
            // gives (1, 7).
            picture.rows[y] = glm::i16vec2(x0, x1 + 1);
            any = true;
        }
        if (any) _opaque.push_back(std::move(picture));
        AddPlainRuns(cell, rgba);
        AddBlend(cell, rgba);
    }
    // The pixels are moved away here, so the scans above have to come first.
    _uploads.push_back({cell, std::move(rgba)});
}

void PictureAtlas::AddPlainRuns(const glm::ivec4& cell, const std::vector<uint8_t>& rgba) {
    // Runs narrower than this are not worth drawing apart.
    constexpr int kMinRun = 3;
    PlainRuns picture{cell, std::vector<glm::i16vec2>(static_cast<size_t>(cell.w)),
                      std::vector<glm::u8vec4>(static_cast<size_t>(cell.w))};
    bool any = false;
    for (int y = 0; y < cell.w; ++y) {
        auto pixel = [&](int x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * cell.z + x) * 4];
            return glm::u8vec4(p[0], p[1], p[2], p[3]);
        };
        int x0 = cell.z / 2, x1 = x0;
        const glm::u8vec4 middle = pixel(x0);
        while (x0 > 0 && pixel(x0 - 1) == middle) --x0;
        while (x1 + 1 < cell.z && pixel(x1 + 1) == middle) ++x1;
        // The row keeps its empty run, which the queries treat as not plain.
        if (x1 + 1 - x0 < kMinRun) continue;
        picture.rows[y] = glm::i16vec2(x0, x1 + 1);
        picture.colors[y] = middle;
        any = true;
    }
    if (any) _plain.push_back(std::move(picture));
}

void PictureAtlas::AddBlend(const glm::ivec4& cell, const std::vector<uint8_t>& rgba) {
    // One row has no slope, and the divisions by the height less one need at least two.
    if (cell.w < 2) return;
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * cell.z + x) * 4];
        return glm::ivec4(p[0], p[1], p[2], p[3]);
    };
    const glm::vec4 first(pixel(0, 0)), last(pixel(0, cell.w - 1));
    for (int y = 0; y < cell.w; ++y) {
        // Each row one opaque colour, within a level of the even blend.
        const glm::vec4 even = glm::mix(first, last, static_cast<float>(y) / static_cast<float>(cell.w - 1));
        const glm::ivec4 row = pixel(0, y);
        // One level of slack per channel allows for gradient colours having been rounded to whole
        // bytes.
        if (row.a != 255 || glm::any(glm::greaterThan(glm::abs(glm::vec4(row) - even), glm::vec4(1.0f))))
            return;
        for (int x = 1; x < cell.z; ++x)
            if (pixel(x, y) != row) return;
    }
    // Row centres lie half a row inside the edges.
    const glm::vec4 step = (last - first) / static_cast<float>(cell.w - 1);
    // The colours are carried half a step outward, from the row centres to the cell's edges. Five
    // rows from 100 to 200 step by 25, so the edges get 87.5 and 212.5 before scaling.
    _blends.push_back({cell, (first - step * 0.5f) / 255.0f, (last + step * 0.5f) / 255.0f});
}

std::optional<PictureAtlas::Blend> PictureAtlas::BlendOf(glm::vec2 uvMin, glm::vec2 uvMax) const {
    const glm::vec2 lo = glm::min(uvMin, uvMax) * static_cast<float>(kSize),
                    hi = glm::max(uvMin, uvMax) * static_cast<float>(kSize);
    constexpr float kTolerance = 1e-2f;  // pixels
    for (const Blend& blend : _blends) {
        const glm::vec2 cellLo(blend.cell.x, blend.cell.y),
            cellHi = cellLo + glm::vec2(blend.cell.z, blend.cell.w);
        // Both corners must match, because the stored colours belong to the full height; a quad
        // showing part of the gradient gets nothing.
        if (glm::all(glm::lessThan(glm::abs(lo - cellLo), glm::vec2(kTolerance))) &&
            glm::all(glm::lessThan(glm::abs(hi - cellHi), glm::vec2(kTolerance))))
            return blend;
    }
    return std::nullopt;
}

PictureAtlas::Texels PictureAtlas::TexelsRead(glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 lo = glm::min(uvMin, uvMax) * static_cast<float>(kSize),
                    hi = glm::max(uvMin, uvMax) * static_cast<float>(kSize);
    // The pixels bilinear filtering reads for samples anywhere in [lo, hi].
    return {glm::ivec2(glm::floor(lo - 0.5f)), glm::ivec2(glm::floor(hi - 0.5f)) + 1};
}

bool PictureAtlas::Texels::Inside(const glm::ivec4& cell) const {
    return first.x >= cell.x && first.y >= cell.y && last.x < cell.x + cell.z && last.y < cell.y + cell.w;
}

std::optional<glm::vec4> PictureAtlas::PlainColor(glm::vec2 uvMin, glm::vec2 uvMax) const {
    const Texels texels = TexelsRead(uvMin, uvMax);
    // The white cell is queued directly by Reset, without QueueUpload, so it has no record and
    // needs its own test.
    if (texels.Inside({kGutter, kGutter, kWhite, kWhite})) return glm::vec4(1.0f);
    for (const PlainRuns& picture : _plain) {
        if (!texels.Inside(picture.cell)) continue;
        const size_t top = static_cast<size_t>(texels.first.y - picture.cell.y);
        const glm::u8vec4 color = picture.colors[top];
        for (int y = texels.first.y; y <= texels.last.y; ++y) {
            const size_t row = static_cast<size_t>(y - picture.cell.y);
            const glm::i16vec2 run = picture.rows[row];
            // An empty run fails here as well. Cells do not overlap, so once this picture contains
            // the pixels no other can, and the answer is final.
            if (texels.first.x - picture.cell.x < run.x || texels.last.x - picture.cell.x >= run.y ||
                picture.colors[row] != color)
                return std::nullopt;
        }
        return glm::vec4(color) / 255.0f;
    }
    return std::nullopt;
}

std::optional<PictureAtlas::PlainPart> PictureAtlas::LargestPlainPart(glm::vec2 uvMin,
                                                                      glm::vec2 uvMax) const {
    // Taller spans of rows are not searched: the search tries every span.
    constexpr int kMaxRows = 64;
    const glm::vec2 lo = glm::min(uvMin, uvMax) * static_cast<float>(kSize),
                    hi = glm::max(uvMin, uvMax) * static_cast<float>(kSize);
    const Texels read = TexelsRead(uvMin, uvMax);
    // The middle of the area read picks the picture, so corners that reach into the gutter still
    // find it.
    const glm::ivec2 centre = (read.first + read.last) / 2;
    for (const PlainRuns& picture : _plain) {
        const glm::ivec2 cellMin(picture.cell.x, picture.cell.y),
            cellMax = cellMin + glm::ivec2(picture.cell.z, picture.cell.w) - 1;
        if (glm::any(glm::lessThan(centre, cellMin)) || glm::any(glm::greaterThan(centre, cellMax))) continue;
        // The gutter around the picture is never one colour with it.
        const Texels texels{glm::max(read.first, cellMin), glm::min(read.last, cellMax)};
        // Up to 64 rows pass, which is at most 64 * 65 / 2 = 2080 spans to try.
        if (texels.last.y - texels.first.y >= kMaxRows) return std::nullopt;
        // Every span of rows of one colour, with the columns alike in all of
        // them; a sample reads only the pixels a..b when it lies within
        // [a + 0.5, b + 0.5] (the pixel centres around it).
        std::optional<PlainPart> best;
        float bestArea = 0.0f;
        for (int top = texels.first.y; top <= texels.last.y; ++top) {
            const glm::u8vec4 color = picture.colors[static_cast<size_t>(top - picture.cell.y)];
            int a = texels.first.x, b = texels.last.x;
            for (int bottom = top; bottom <= texels.last.y; ++bottom) {
                const size_t row = static_cast<size_t>(bottom - picture.cell.y);
                const glm::i16vec2 run = picture.rows[row];
                // Longer spans from this top would contain this row too, so none of them can be
                // plain.
                if (run.y <= run.x || picture.colors[row] != color) break;
                // The common columns only shrink as rows are added, which is why a width of zero
                // further down ends the search for this top.
                a = std::max(a, picture.cell.x + run.x);
                b = std::min(b, picture.cell.x + run.y - 1);
                const glm::vec2 partLo = glm::max(lo, glm::vec2(a, top) + 0.5f),
                                partHi = glm::min(hi, glm::vec2(b, bottom) + 0.5f);
                if (partHi.x <= partLo.x) break;
                // A single row spans no height between its own centres, so its area is 0 and it is
                // never chosen; rows 20 to 23 give 20.5 to 23.5, a height of 3.
                const float area = (partHi.x - partLo.x) * std::max(partHi.y - partLo.y, 0.0f);
                if (area > bestArea) {
                    bestArea = area;
                    best = PlainPart{partLo / static_cast<float>(kSize), partHi / static_cast<float>(kSize),
                                     glm::vec4(color) / 255.0f};
                }
            }
        }
        return best;
    }
    return std::nullopt;
}

bool PictureAtlas::IsOpaque(glm::vec2 uvMin, glm::vec2 uvMax) const {
    const Texels texels = TexelsRead(uvMin, uvMax);
    const glm::ivec2 first = texels.first, last = texels.last;
    if (texels.Inside({kGutter, kGutter, kWhite, kWhite})) return true;
    for (const OpaqueRuns& picture : _opaque) {
        if (!texels.Inside(picture.cell)) continue;
        for (int y = first.y; y <= last.y; ++y) {
            const glm::i16vec2 run = picture.rows[static_cast<size_t>(y - picture.cell.y)];
            // Every row read must lie within its run, whose end is exclusive while last is
            // inclusive.
            if (first.x - picture.cell.x < run.x || last.x - picture.cell.x >= run.y) return false;
        }
        return true;
    }
    return false;
}

// Hands over the queue in the order it was filled and leaves it empty, so each upload is given out
// once.
std::vector<PictureAtlas::Upload> PictureAtlas::TakeUploads() { return std::exchange(_uploads, {}); }

// Divides by the largest size, not the current one, so coordinates already handed out stay right
// when the atlas doubles.
glm::vec4 PictureAtlas::UvRect(const glm::ivec4& cell) { return glm::vec4(cell) / static_cast<float>(kSize); }

glm::vec4 PictureAtlas::WhiteUvRect() {
    // The middle of the white cell, away from its filtered edges.
    return glm::vec4(kGutter + 1.0f, kGutter + 1.0f, 2.0f, 2.0f) / static_cast<float>(kSize);
}

bool PictureAtlas::IsWhite(glm::vec2 uvA, glm::vec2 uvB) {
    const glm::vec4 white = WhiteUvRect();
    auto inWhite = [&](glm::vec2 uv) {
        return uv.x >= white.x && uv.y >= white.y && uv.x <= white.x + white.z && uv.y <= white.y + white.w;
    };
    // The white area is a rectangle, so with two opposite corners inside it the whole quad is; the
    // corners may come in either order.
    return inWhite(uvA) && inWhite(uvB);
}

}  // namespace Engine
