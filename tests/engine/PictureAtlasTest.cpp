// The picture atlas's packing: cells never overlap or touch (a gutter between
// them and along the texture's edges), keep their places as the atlas grows,
// and a full atlas asks for a flush and starts again.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/internal/PictureAtlas.h"

using namespace Engine;

namespace {

// The pictures the first minute of the shipped game makes, in its order:
// buttons, icons, flags, bars and the forms' 256-pixel previews and unlock
// tiles beside them.
const std::vector<glm::ivec2> kFirstMinute = {
    {76, 76}, {96, 96},   {96, 96},   {94, 94},  {80, 80},   {44, 44},   {96, 64},   {96, 64},   {40, 40},
    {90, 90}, {44, 44},   {100, 100}, {64, 64},  {64, 64},   {64, 64},   {256, 256}, {256, 256}, {256, 256},
    {96, 96}, {84, 84},   {256, 14},  {14, 256}, {96, 96},   {116, 116}, {100, 100}, {256, 200}, {120, 120},
    {8, 256}, {256, 256}, {256, 256}, {64, 64},  {64, 64},   {64, 64},   {104, 104}, {22, 22},   {60, 60},
    {68, 68}, {96, 96},   {96, 64},   {96, 64},  {256, 256}, {60, 60},   {42, 42},   {256, 256}, {256, 256},
};

// A cell grown by its gutter on every side.
glm::ivec4 WithGutter(const glm::ivec4& c) { return {c.x - 1, c.y - 1, c.z + 2, c.w + 2}; }

bool Overlap(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

TEST(PictureAtlasPacking, CellsKeepApartAndInPlaceAsItGrowsAndTheFirstMinuteFitsWithoutAFlush) {
    PictureAtlas atlas;
    ASSERT_EQ(atlas.size(), glm::ivec2(PictureAtlas::kFirstSize));
    std::vector<glm::ivec4> cells = {{1, 1, 4, 4}};  // the white cell
    for (const glm::ivec2 size : kFirstMinute) {
        glm::ivec4 cell;
        ASSERT_TRUE(atlas.Allocate(size, cell)) << "picture " << cells.size() << " did not fit";
        EXPECT_EQ(glm::ivec2(cell.z, cell.w), size);
        // Inside the texture as it is now, its gutter included.
        EXPECT_GE(cell.x, 1);
        EXPECT_GE(cell.y, 1);
        EXPECT_LE(cell.x + cell.z + 1, atlas.size().x);
        EXPECT_LE(cell.y + cell.w + 1, atlas.size().y);
        // Gutters may share a pixel; pictures never touch another's.
        for (const glm::ivec4& other : cells)
            EXPECT_FALSE(Overlap(WithGutter(cell), other)) << "cell " << cells.size() << " on another";
        cells.push_back(cell);
    }
    EXPECT_FALSE(atlas.IsFlushRequested());
    EXPECT_EQ(atlas.size(), glm::ivec2(PictureAtlas::kSize)) << "it grew to hold them";
    const int generation = atlas.generation();

    // Full: no cell, a flush asked for, and nothing more until it comes.
    glm::ivec4 cell;
    while (atlas.Allocate({256, 256}, cell)) {
    }
    EXPECT_TRUE(atlas.IsFlushRequested());
    EXPECT_FALSE(atlas.Allocate({4, 4}, cell)) << "waiting for the flush";
    EXPECT_TRUE(atlas.FlushIfRequested());
    EXPECT_EQ(atlas.generation(), generation + 1);
    EXPECT_EQ(atlas.flushCount(), 1);
    // Emptied, it holds sixteen previews at once (a sheet of every animal).
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(atlas.Allocate({256, 256}, cell)) << "preview " << i;
        if (i == 0) {
            EXPECT_EQ(cell, glm::ivec4(6, 1, 256, 256)) << "beside the white cell";
        }
    }
}

TEST(PictureAtlasPacking, RefusesWhatCanNeverFit) {
    PictureAtlas atlas;
    glm::ivec4 cell;
    for (const glm::ivec2 size : {glm::ivec2(0, 10), glm::ivec2(10, -1),
                                  glm::ivec2(PictureAtlas::kSize - 1, 8), glm::ivec2(8, PictureAtlas::kSize)})
        EXPECT_FALSE(atlas.Allocate(size, cell)) << size.x << "x" << size.y;
    EXPECT_FALSE(atlas.IsFlushRequested()) << "a flush would not make room for these";
    EXPECT_TRUE(atlas.Allocate({PictureAtlas::kSize - 2, 8}, cell)) << "the widest there is";
}
