/*
 * Draws small pictures from text recipes and checks single pixels, or the error text when a recipe
 * is refused. Good recipes go through the Raster helper, which reports a failure by itself; bad
 * ones call the generator directly.
 */
#include <gtest/gtest.h>

#include "engine/render/PictureGenerator.h"

using namespace Engine;

namespace {
struct Pixels {
    int w, h;
    std::vector<uint8_t> rgba;
    // Rows follow each other from the top, four bytes to a pixel, so the result points at red and
    // [3] is alpha. The caller keeps x and y in range.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};
Pixels Raster(const std::string& recipe, int w = 64, int h = 32) {
    Pixels p{w, h, {}};
    std::string error;
    EXPECT_TRUE(PictureGenerator::Raster(recipe, w, h, p.rgba, error)) << error;
    return p;
}
}  // namespace

// Alpha alone tells the shapes apart: 0 is outside, 255 is filled. A ring is clear in both places.
TEST(PictureGenerator, ShapesCoverTheirAreaAndLeaveCornersClear) {
    struct Case {
        const char* recipe;
        bool cornerClear;
        bool centreFilled;
    };
    const Case cases[] = {
        {"box", false, true},
        {"rounded(12)", true, true},
        {"circle", true, true},
        {"ring(4)", true, false},
        {"hstripes(r=8, #ff0000, #00ff00)", true, true},
    };
    for (const Case& c : cases) {
        const Pixels p = Raster(c.recipe);
        EXPECT_EQ(p.At(0, 0)[3] == 0, c.cornerClear) << c.recipe;
        EXPECT_EQ(p.At(32, 16)[3] == 255, c.centreFilled) << c.recipe;
    }
}

TEST(PictureGenerator, StripesAndGradientsUseTheirColoursInOrder) {
    // Three stripes of 30 pixels each, sampled at x = 10, 45 and 80, away from the edges.
    const Pixels flag = Raster("vstripes(#0000ff, #ffffff, #ff0000)", 90, 60);
    EXPECT_EQ(flag.At(10, 30)[2], 255);
    EXPECT_EQ(flag.At(10, 30)[0], 0);
    EXPECT_EQ(flag.At(45, 30)[1], 255);
    EXPECT_EQ(flag.At(80, 30)[0], 255);
    EXPECT_EQ(flag.At(80, 30)[2], 0);
    const Pixels bands = Raster("hstripes(#000000, #ffffff)", 10, 10);
    EXPECT_EQ(bands.At(5, 1)[0], 0) << "the first band is at the top";
    EXPECT_EQ(bands.At(5, 8)[0], 255);
    const Pixels fade = Raster("gradient(#000000, #ffffff80)", 4, 100);
    EXPECT_LT(fade.At(2, 2)[0], 20);
    EXPECT_GT(fade.At(2, 97)[0], 235);
    // The second colour's alpha is 0x80, or 128, so near the bottom it must have fallen almost
    // that far.
    EXPECT_LT(fade.At(2, 97)[3], 140) << "alpha blends too";
}

TEST(PictureGenerator, BadRecipesSayWhatIsWrong) {
    struct Case {
        const char* recipe;
        const char* message;
    };
    const Case cases[] = {
        {"star", "unknown shape 'star'"},
        {"rounded", "needs a size"},
        {"rounded(12", "missing ')'"},
        {"hstripes()", "at least one colour"},
        {"hstripes(#12345)", "cannot read argument '#12345'"},
        {"gradient(#000000)", "two colours"},
        {"ring(-3)", "cannot read argument '-3'"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba;
        std::string error;
        EXPECT_FALSE(PictureGenerator::Raster(c.recipe, 16, 16, rgba, error)) << c.recipe;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(c.recipe), std::string::npos) << "names the recipe: " << error;
    }
    std::vector<uint8_t> rgba;
    std::string error;
    // The recipe is good here; the zero width alone is refused.
    EXPECT_FALSE(PictureGenerator::Raster("box", 0, 16, rgba, error));
}
