/*
 * Packs rectangles into one square atlas, left to right in shelves, and queues pixels for upload.
 * A cell that fits nowhere makes `Allocate` request a flush and refuse all others until
 * `FlushIfRequested` resets the packing. Cells handed out earlier are then void, which the raised
 * generation number marks.
 */
#include "engine/render/PictureAtlas.h"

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
    _shelfX = kWhite + kGutter;
    _shelfY = 0;
    _shelfHeight = kWhite;
    // The white cell sits at the origin and is queued again here because clearing the uploads
    // dropped it.
    _uploads.push_back({{0, 0, kWhite, kWhite}, std::vector<uint8_t>(kWhite * kWhite * 4, 255)});
}

bool PictureAtlas::Allocate(glm::ivec2 size, glm::ivec4& cell) {
    if (size.x <= 0 || size.y <= 0 || size.x > kSize || size.y > kSize) return false;
    if (_flushRequested) return false;  // full: nothing more until the flush
    // The finished shelf's tallest cell sets where the next begins: with only the white cell
    // placed, y moves from 0 to 4 + 1 = 5.
    if (_shelfX + size.x > kSize) {
        _shelfY += _shelfHeight + kGutter;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + size.y > kSize) {
        _flushRequested = true;
        return false;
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
    return static_cast<long>(_shelfY) * kSize + static_cast<long>(_shelfX) * _shelfHeight;
}

void PictureAtlas::QueueUpload(const glm::ivec4& cell, std::vector<uint8_t> rgba) {
    _uploads.push_back({cell, std::move(rgba)});
}

// Leaves the queue empty, so each upload is handed out once.
std::vector<PictureAtlas::Upload> PictureAtlas::TakeUploads() { return std::exchange(_uploads, {}); }

glm::vec4 PictureAtlas::UvRect(const glm::ivec4& cell) { return glm::vec4(cell) / static_cast<float>(kSize); }

glm::vec4 PictureAtlas::WhiteUvRect() {
    // The middle of the white cell, away from its filtered edges.
    return glm::vec4(1.0f, 1.0f, 2.0f, 2.0f) / static_cast<float>(kSize);
}

}  // namespace Engine
