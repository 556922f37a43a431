/*
 * Turns short text recipes into RGBA pixels and samples them at chosen places. Two kinds of recipe
 * are covered: a single named shape, stripe pattern or gradient that fills the picture, and a list
 * after "shapes:" whose items are painted one over another. Tests of good recipes go through a
 * helper that reports any error and hands back the pixels. Tests of bad ones call the generator
 * directly, since they need its false result and its message.
 */
#include <gtest/gtest.h>

#include "engine/render/PictureGenerator.h"

using namespace Engine;

namespace {
struct Pixels {
    int w, h;
    std::vector<uint8_t> rgba;
    // Rows follow one another from the top, four bytes to a pixel: in a picture 90 wide, (10, 30)
    // starts at byte (30 * 90 + 10) * 4 = 10840. Index 0 to 2 of the result is red, green and
    // blue, 3 is alpha. The place must lie inside the picture, and the pointer lasts only as long
    // as these pixels.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};
Pixels Raster(const std::string& recipe, int w = 64, int h = 32) {
    Pixels p{w, h, {}};
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(PictureGenerator::Raster(recipe, w, h, p.rgba, error)) << error;
    return p;
}
}  // namespace

TEST(PictureGenerator, ShapesCoverTheirAreaAndLeaveCornersClear) {
    struct Case {
        const char* recipe;
        bool cornerClear;
        bool centreFilled;
    };
    // In the default 64 by 32 picture, (32, 16) is the centre. The ring is the one case with an
    // empty middle, and the plain box the one that reaches into the corner.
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
    // Each stripe is 90 / 3 = 30 pixels wide, so x = 10, 45 and 80 fall well inside the first,
    // second and third.
    const Pixels flag = Raster("vstripes(#0000ff, #ffffff, #ff0000)", 90, 60);
    EXPECT_EQ(flag.At(10, 30)[2], 255);
    EXPECT_EQ(flag.At(10, 30)[0], 0);
    // Green tells the white stripe from its neighbours, as neither blue nor red has any.
    EXPECT_EQ(flag.At(45, 30)[1], 255);
    EXPECT_EQ(flag.At(80, 30)[0], 255);
    EXPECT_EQ(flag.At(80, 30)[2], 0);
    const Pixels bands = Raster("hstripes(#000000, #ffffff)", 10, 10);
    EXPECT_EQ(bands.At(5, 1)[0], 0) << "the first band is at the top";
    EXPECT_EQ(bands.At(5, 8)[0], 255);
    const Pixels fade = Raster("gradient(#000000, #ffffff80)", 4, 100);
    // Row 2 of 100 has come about 2 percent of the way, near 6 of 255, and row 97 about 97
    // percent, near 249. The limits leave room for how the rows are sampled.
    EXPECT_LT(fade.At(2, 2)[0], 20);
    EXPECT_GT(fade.At(2, 97)[0], 235);
    // The end colour's alpha is 0x80, or 128, so it has almost come down to that here.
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
        // Looks for a part of the message, so the wording around it may change.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(c.recipe), std::string::npos) << "names the recipe: " << error;
    }
    std::vector<uint8_t> rgba;
    std::string error;
    // A good recipe is still refused when the picture has no width.
    EXPECT_FALSE(PictureGenerator::Raster("box", 0, 16, rgba, error));
}

TEST(PictureGenerator, VectorShapesPaintInOrderAndStayRoundOnWidePictures) {
    // A 3:2 flag: a red disc of radius 0.3 of the height on white, a hole cut
    // through both at the left, a blue blend over the right edge.
    const Pixels p = Raster(
        "shapes: rect(0, 0, 1, 1, #ffffff); circle(0.5, 0.5, 0.3, #ff0000);"
        " circle(0.1, 0.5, 0.05, clear); rect(0.9, 0, 1, 1, #0000ff:#000080)",
        90, 60);
    EXPECT_EQ(p.At(45, 30)[0], 255);
    EXPECT_EQ(p.At(45, 30)[1], 0) << "the disc over the white";
    // 0.3 of the height is 18 pixels; taken from the width it would be 27, and the check at 20
    // pixels would find red.
    EXPECT_EQ(p.At(45 + 16, 30)[1], 0) << "16 px right of centre: inside a radius of 18 px";
    EXPECT_EQ(p.At(45 + 20, 30)[1], 255) << "20 px right: outside, the disc is round, not 0.3 of the width";
    // The hole's centre is at 0.1 * 90 = 9. Clear wipes out what was painted before it instead of
    // adding a see-through layer.
    EXPECT_EQ(p.At(9, 30)[3], 0) << "the hole";
    EXPECT_EQ(p.At(20, 30)[3], 255);
    // The last rectangle starts at 0.9 * 90 = 81, so x = 88 is inside it; its blue runs from 255
    // at the top to 128 at the bottom.
    EXPECT_GT(p.At(88, 1)[2], 240);
    EXPECT_LT(p.At(88, 58)[2], 150) << "the blend darkens downwards";

    // Every shape draws something inside its place and nothing far outside it.
    const char* shapes[] = {"rrect(0.2, 0.2, 0.8, 0.8, 0.1, #ffffff)",
                            "ellipse(0.5, 0.5, 0.3, 0.2, 30, #ffffff)",
                            "ring(0.5, 0.5, 0.3, 0.1, #ffffff)",
                            "arc(0.5, 0.5, 0.3, 0.1, -300, -45, #ffffff)",
                            "line(0.2, 0.2, 0.8, 0.8, 0.1, #ffffff)",
                            "poly(0.2, 0.2, 0.8, 0.3, 0.5, 0.8, #ffffff)",
                            "figure(0.5, 0.5, 0.3, 45, -1, -1, 1, -1, 0, 1, #ffffff)",
                            "star(0.5, 0.5, 0.4, 5, -90, #ffffff)",
                            "gear(0.5, 0.5, 0.4, 8, 0.2, #ffffff)",
                            "rays(0.5, 0.5, 0.1, 0.4, 12, 0.03, 0, #ffffff)",
                            "crescent(0.5, 0.5, 0.4, 0.15, 0, 0.35, #ffffff)"};
    for (const char* shape : shapes) {
        const Pixels s = Raster(std::string("shapes: ") + shape, 40, 40);
        int drawn = 0;
        // Starts at the first alpha byte and steps a whole pixel at a time, adding one for each
        // pixel more than half opaque.
        for (int i = 3; i < static_cast<int>(s.rgba.size()); i += 4)
            drawn += s.rgba[static_cast<size_t>(i)] > 128;
        EXPECT_GT(drawn, 20) << shape;
        // The picture has 1600 pixels. The rounded rectangle, 24 by 24, covers a little under 576,
        // so the limit catches a shape that floods the picture.
        EXPECT_LT(drawn, 1100) << shape;
        // The bottom left corner lies outside all of these shapes.
        EXPECT_EQ(s.At(0, 39)[3], 0) << shape;
    }
}

TEST(PictureGenerator, BadVectorShapesNameTheItemAndTheFault) {
    struct Case {
        const char* recipe;
        const char* message;
    };
    // Items are counted from 1, so the fault in the second is reported as shape 2 with its text.
    // The star's 2 points are just below the least allowed, and the four numbers of the poly make
    // only two points.
    const Case cases[] = {
        {"shapes: circle(0.5, 0.5, 0.3, #ff0000); blob(1, #ff0000)",
         "shape 2 'blob(1, #ff0000)': unknown shape 'blob'"},
        {"shapes: circle(0.5, 0.5, #ff0000)", "circle takes cx, cy, r and a colour"},
        {"shapes: circle(0.5, 0.5, 0.3, red)", "cannot read the colour 'red'"},
        {"shapes: rect(0, zero, 1, 1, #ffffff)", "cannot read the number 'zero'"},
        {"shapes: rect(0, 0, 1, 1, #ffffff", "write it as name(arguments)"},
        {"shapes: star(0.5, 0.5, 0.3, 2, 0, #ffffff)", "between 3 and 64 points"},
        {"shapes: poly(0, 0, 1, 1, #ffffff)", "at least three x, y points"},
        {"shapes: ;", "no shapes to draw"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba;
        std::string error;
        EXPECT_FALSE(PictureGenerator::Raster(c.recipe, 16, 16, rgba, error)) << c.recipe;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
