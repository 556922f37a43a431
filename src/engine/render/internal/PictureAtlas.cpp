#include "engine/render/internal/PictureAtlas.h"

#include <algorithm>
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
    ++_generation;
    _flushRequested = false;
    _uploads.clear();
    _opaque.clear();
    // A gutter along the texture's edges too, where filtering would
    // otherwise repeat a picture's edge instead of fading it out.
    _shelfX = kGutter + kWhite + kGutter;
    _shelfY = kGutter;
    _shelfHeight = kWhite;
    _uploads.push_back({{kGutter, kGutter, kWhite, kWhite}, std::vector<uint8_t>(kWhite * kWhite * 4, 255)});
}

bool PictureAtlas::Allocate(glm::ivec2 size, glm::ivec4& cell) {
    if (size.x <= 0 || size.y <= 0 || size.x + 2 * kGutter > kSize || size.y + 2 * kGutter > kSize)
        return false;
    if (_flushRequested) return false;  // full: nothing more until the flush
    for (;;) {
        if (_shelfX + size.x + kGutter <= _size.x &&
            _shelfY + std::max(_shelfHeight, size.y) + kGutter <= _size.y)
            break;  // on this shelf
        const int nextShelf = _shelfY + _shelfHeight + kGutter;
        if (size.x + 2 * kGutter <= _size.x && nextShelf + size.y + kGutter <= _size.y) {
            _shelfY = nextShelf;
            _shelfX = kGutter;
            _shelfHeight = 0;
            break;
        }
        if (_size.x >= kSize) {
            _flushRequested = true;
            return false;
        }
        _size *= 2;  // every cell stays where it is
    }
    cell = {_shelfX, _shelfY, size.x, size.y};
    _shelfX += size.x + kGutter;
    _shelfHeight = std::max(_shelfHeight, size.y);
    return true;
}

bool PictureAtlas::FlushIfRequested() {
    if (!_flushRequested) return false;
    Reset();
    ++_flushes;
    return true;
}

long PictureAtlas::usedPixels() const {
    return static_cast<long>(_shelfY) * _size.x + static_cast<long>(_shelfX) * _shelfHeight;
}

void PictureAtlas::QueueUpload(const glm::ivec4& cell, std::vector<uint8_t> rgba) {
    if (rgba.size() == static_cast<size_t>(cell.z) * cell.w * 4) {
        OpaqueRuns picture{cell, std::vector<glm::i16vec2>(static_cast<size_t>(cell.w))};
        bool any = false;
        for (int y = 0; y < cell.w; ++y) {
            auto opaque = [&](int x) { return rgba[(static_cast<size_t>(y) * cell.z + x) * 4 + 3] == 255; };
            int x0 = cell.z / 2, x1 = x0;
            if (!opaque(x0)) continue;
            while (x0 > 0 && opaque(x0 - 1)) --x0;
            while (x1 + 1 < cell.z && opaque(x1 + 1)) ++x1;
            picture.rows[y] = glm::i16vec2(x0, x1 + 1);
            any = true;
        }
        if (any) _opaque.push_back(std::move(picture));
    }
    _uploads.push_back({cell, std::move(rgba)});
}

bool PictureAtlas::IsOpaque(glm::vec2 uvMin, glm::vec2 uvMax) const {
    const glm::vec2 lo = glm::min(uvMin, uvMax) * static_cast<float>(kSize),
                    hi = glm::max(uvMin, uvMax) * static_cast<float>(kSize);
    // The pixels bilinear filtering reads for samples anywhere in [lo, hi].
    const glm::ivec2 first(glm::floor(lo - 0.5f)), last = glm::ivec2(glm::floor(hi - 0.5f)) + 1;
    auto inside = [&](const glm::ivec4& cell) {
        return first.x >= cell.x && first.y >= cell.y && last.x < cell.x + cell.z && last.y < cell.y + cell.w;
    };
    if (inside({kGutter, kGutter, kWhite, kWhite})) return true;
    for (const OpaqueRuns& picture : _opaque) {
        if (!inside(picture.cell)) continue;
        for (int y = first.y; y <= last.y; ++y) {
            const glm::i16vec2 run = picture.rows[static_cast<size_t>(y - picture.cell.y)];
            if (first.x - picture.cell.x < run.x || last.x - picture.cell.x >= run.y) return false;
        }
        return true;
    }
    return false;
}

std::vector<PictureAtlas::Upload> PictureAtlas::TakeUploads() { return std::exchange(_uploads, {}); }

glm::vec4 PictureAtlas::UvRect(const glm::ivec4& cell) { return glm::vec4(cell) / static_cast<float>(kSize); }

glm::vec4 PictureAtlas::WhiteUvRect() {
    // The middle of the white cell, away from its filtered edges.
    return glm::vec4(kGutter + 1.0f, kGutter + 1.0f, 2.0f, 2.0f) / static_cast<float>(kSize);
}

}  // namespace Engine
