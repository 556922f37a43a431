// What a draw list leaves out under its own opaque quads, and which
// pictures of the atlas count as opaque or one colour.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PictureGenerator.h"
#include "engine/render/internal/PictureAtlas.h"
#include "engine/render/internal/UiDrawList.h"

using namespace Engine;

namespace {

// Builds small draw lists by hand, runs a rewriting pass on them (hiding, flattening, splitting,
// composing or gathering) and reads back the quads that are left, four vertices to a quad. Where a
// pass asks about pictures, the list tests answer with lambdas keyed on exact uv corners, so they
// need no atlas; the atlas tests rasterize real pictures, queue them and ask about parts of them.
// WhiteUvRect gives an origin and a size, and the corners below turn that into the min and max
// that quads and lambdas share.
const glm::vec4 kWhite = PictureAtlas::WhiteUvRect();
const glm::vec2 kWhiteMin(kWhite.x, kWhite.y), kWhiteMax(kWhite.x + kWhite.z, kWhite.y + kWhite.w);
constexpr glm::vec2 kPictureMin(0.5f, 0.5f),
    kPictureMax(0.6f, 0.6f);  // a picture the tests call opaque or not

// The white cell is opaque; the test picture is when `pictureIsOpaque`.
UiDrawList::OpaqueTest Opaque(bool pictureIsOpaque) {
    // Captures the flag by value, so the test outlives this call. The uv are compared exactly,
    // which works because quads are added with these same constants; a pair that matches neither
    // is see-through.
    return [=](glm::vec2 uvMin, glm::vec2 uvMax) {
        if (uvMin == kWhiteMin && uvMax == kWhiteMax) return true;
        return pictureIsOpaque && uvMin == kPictureMin && uvMax == kPictureMax;
    };
}

// Draws from the white cell, so the quad shows the plain colour passed in. Whether it can hide
// something then rests on its alpha, its shape and its clip.
void Rect(UiDrawList& list, glm::vec2 min, glm::vec2 max, glm::vec4 color,
          glm::vec4 params = glm::vec4(0.0f)) {
    list.AddRect(min, max, kWhiteMin, kWhiteMax, color, params);
}

// The colour of each quad left, in order.
std::vector<glm::vec4> Colors(const UiDrawList& list) {
    std::vector<glm::vec4> colors;
    // Reads the first corner of each quad, which stands for the whole quad only while its four
    // corners share one colour.
    for (int q = 0; q < list.quadCount(); ++q) colors.push_back(list.vertices()[q * 4].color);
    return colors;
}

// Adds up the quads without regard to overlap: two full layers count twice, so a cut shows up as a
// smaller sum. It takes corners 0 and 2 as opposite ones, lower first, which holds for upright
// quads only.
float Area(const UiDrawList& list) {
    float area = 0.0f;
    for (int q = 0; q < list.quadCount(); ++q) {
        const UiVertex* v = &list.vertices()[q * 4];
        area += (v[2].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y);
    }
    return area;
}

// The top quads in the table below all have another colour, so finding this one last would mean
// the wrong quad was dropped or the order changed.
const glm::vec4 kUnder(0.2f, 0.3f, 0.4f, 1.0f);

}  // namespace

TEST(UiDrawListHideCovered, AQuadGoesOnlyWhenALaterOpaqueUprightQuadCoversAllOfIt) {
    struct Case {
        std::string what;
        std::function<void(UiDrawList&)> top;  // drawn after a 100x100 quad at (100, 100)
        bool hidden;
    };
    const std::vector<Case> cases = {
        {"an opaque plain quad over it",
         [](UiDrawList& l) {
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 1});
         },
         true},
        {"an opaque picture over it",
         [](UiDrawList& l) {
             l.AddRect({50, 50}, {300, 300}, kPictureMin, kPictureMax, {1, 1, 1, 1});
         },
         true},
        {"a see-through picture over it",
         [](UiDrawList& l) {
             // These uv match neither pair that Opaque knows, so the picture counts as see-through
             // although its tint has alpha 1.
             l.AddRect({50, 50}, {300, 300}, {0.7f, 0.7f}, {0.8f, 0.8f}, {1, 1, 1, 1});
         },
         false},
        {"a faded quad over it",
         [](UiDrawList& l) {
             // Just short of opaque: one hundredth of what lies below still shows, so the lower
             // quad has to stay.
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 0.99f});
         },
         false},
        {"an opaque quad over part of it",
         [](UiDrawList& l) {
             // Starts at x 150, so the lower quad still shows from 100 to 150.
             Rect(l, {150, 50}, {300, 300}, {1, 1, 1, 1});
         },
         false},
        {"an opaque quad clipped off part of it",
         [](UiDrawList& l) {
             // The clip ends at x 150. The quad's own corners would cover everything, but what it
             // draws leaves 150 to 200 of the lower quad in sight, so a cover has to be measured
             // after clipping.
             l.SetClip(glm::ivec4(0, 0, 150, 400));
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 1});
         },
         false},
        {"a pie fill over it",
         [](UiDrawList& l) {
             // A pie fill draws only a part of its rectangle, so its corners say nothing about
             // what it covers.
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 1}, {static_cast<float>(UiFill::Radial), 0.5f, 0, 1});
         },
         false},
        {"a turned quad over it",
         [](UiDrawList& l) {
             // This diamond really does contain the lower quad: its lower left edge runs along x +
             // y = 150, and the nearest corner, (100, 100), adds up to 200. The lower quad stays
             // all the same, because only upright quads are taken as covers.
             l.AddQuad({glm::vec2(150, 0), glm::vec2(0, 150), glm::vec2(150, 400), glm::vec2(400, 150)},
                       kWhiteMin, kWhiteMax, {1, 1, 1, 1}, glm::vec4(0.0f));
         },
         false},
        {"a wiped quad over it",
         [](UiDrawList& l) {
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 1});
             // The mask is applied from a first vertex on; size minus 4 is the start of the quad
             // just added, so the lower quad keeps its own vertices.
             l.ApplyWipeMask(l.vertices().size() - 4, UiWipeMask{{0, 0}, {400, 400}, 0.5f, false});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDrawList list;
        // Uses the test picture's uv, so in the opaque picture case this quad counts as opaque
        // too. Being drawn first, it still must not hide the one above.
        list.AddRect({100, 100}, {200, 200}, kPictureMin, kPictureMax, kUnder);
        c.top(list);
        const int before = list.quadCount();
        list.HideCovered(Opaque(c.what == "an opaque picture over it"));
        // The count tells whether the quad was dropped whole. It would not show a trim: cutting
        // the partly covered quad down to 100 to 150 would also leave one quad.
        EXPECT_EQ(list.quadCount(), c.hidden ? before - 1 : before);
        EXPECT_NE(Colors(list).back(), kUnder) << "the top quad stays";
    }
    // An opaque quad drawn first hides nothing drawn over it.
    UiDrawList list;
    Rect(list, {50, 50}, {300, 300}, {1, 1, 1, 1});
    list.AddRect({100, 100}, {200, 200}, kPictureMin, kPictureMax, kUnder);
    // The result lists opaque areas as min x, min y, max x, max y. The picture is see-through
    // here, so the plain quad gives the single entry.
    const auto covered = list.HideCovered(Opaque(false));
    EXPECT_EQ(list.quadCount(), 2);
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_EQ(covered[0], glm::vec4(50, 50, 300, 300)) << "what the scene under the list need not draw";
}

TEST(UiDrawListHideCovered, ABackdropKeepsOnlyWhatShowsAroundAPanelAndTheOrderStays) {
    UiDrawList list;
    const glm::vec4 backdrop(0, 0, 0, 0.7f), panel(0.9f, 0.8f, 0.6f, 1.0f), label(1, 0, 0, 1);
    // A picture quad, opaque in tint only. The panel lies over its middle, yet it is expected back
    // in one piece, unlike the plain backdrop drawn after it.
    list.AddRect({0, 0}, {540, 960}, kPictureMin, kPictureMax,
                 {0, 1, 0, 1});  // the scene's UI, under the popup
    Rect(list, {0, 0}, {540, 960}, backdrop);
    Rect(list, {20, 90}, {520, 870}, panel);
    Rect(list, {100, 400}, {200, 450}, label);
    list.HideCovered(Opaque(false));
    const std::vector<glm::vec4> colors = Colors(list);
    ASSERT_EQ(colors.size(), 7u) << "the scene's UI, four parts of the backdrop, the panel, the label";
    for (int i = 1; i < 5; ++i) EXPECT_EQ(colors[i], backdrop);
    EXPECT_EQ(colors[5], panel);
    EXPECT_EQ(colors[6], label) << "a label over the panel leaves it whole";
    // The parts tile the screen around the panel, once each.
    EXPECT_FLOAT_EQ(Area(list), 2.0f * 540.0f * 960.0f + 100.0f * 50.0f);
    for (int q = 1; q < 5; ++q) {
        const UiVertex* v = &list.vertices()[q * 4];
        // Catches a part lying wholly within the panel. A part that merely reached under it would
        // add to the area checked above.
        const bool inside = v[0].position.x >= 20 && v[2].position.x <= 520 && v[0].position.y >= 90 &&
                            v[2].position.y <= 870;
        EXPECT_FALSE(inside) << "part " << q;
    }
    ASSERT_EQ(list.commands().size(), 1u);
    // Six indices to a quad: the single command has to grow from the 4 quads added to the 7 left,
    // or the last ones would not be drawn.
    EXPECT_EQ(list.commands()[0].indexCount, 7u * 6u);
}

TEST(UiDrawListHideCovered, StackedPlainLayersBecomeOneOfTheSameColour) {
    const glm::vec4 lower(0, 0, 0, 0.7f), upper(1.0f, 0.9f, 0.5f, 0.75f);
    UiDrawList list;
    Rect(list, {0, 0}, {540, 960}, lower);
    Rect(list, {0, 0}, {540, 960}, upper);
    // Opaque, but it must not cut the layer below: taking a 100x100 corner out of the screen would
    // leave at least two pieces, and so three quads instead of two.
    Rect(list, {0, 0}, {100, 100}, {1, 1, 1, 1});
    list.HideCovered(Opaque(false));
    ASSERT_EQ(list.quadCount(), 2) << "one layer, and the small quad over it";
    const glm::vec4 merged = list.vertices()[0].color;
    // Blending the one layer over any colour gives what the two gave.
    for (const glm::vec3 under : {glm::vec3(0.0f), glm::vec3(1.0f), glm::vec3(0.2f, 0.6f, 0.9f)}) {
        // Mixing by the upper colour's alpha is what ordinary blending does. Both sides are linear
        // in the colour below, so agreeing over black and over white is enough for each channel;
        // the third colour is a mixed sample.
        const glm::vec3 two = glm::mix(glm::mix(under, glm::vec3(lower), lower.a), glm::vec3(upper), upper.a);
        const glm::vec3 one = glm::mix(under, glm::vec3(merged), merged.a);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(one[c], two[c], 1e-5f);
    }
    // What shows through is multiplied: 0.3 of the scene passes the lower layer and 0.25 of that
    // passes the upper, so 0.075 is left and the alpha is 0.925.
    EXPECT_NEAR(merged.a, 1.0f - 0.3f * 0.25f, 1e-6f);
}

TEST(PictureAtlasOpaque, ARoundedBoxIsOpaqueInACrossAndARingNowhere) {
    PictureAtlas atlas;
    // Hands the cell back through a reference because gtest's ASSERT macros need a function that
    // returns nothing. A failed one leaves this lambda, not the whole test.
    auto queue = [&](const std::string& recipe, glm::ivec4& cell) {
        std::vector<uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(PictureGenerator::Raster(recipe, 200, 100, rgba, error)) << error;
        ASSERT_TRUE(atlas.Allocate({200, 100}, cell));
        // Nothing uploads the pixels to a texture before the questions below, so the atlas has to
        // answer from what was queued.
        atlas.QueueUpload(cell, std::move(rgba));
    };
    glm::ivec4 box{}, ring{};
    queue("rounded(30)", box);
    queue("ring(20)", ring);
    // Turns corners given in picture pixels into atlas uv: add the cell's origin, then divide by
    // the atlas size.
    auto at = [](const glm::ivec4& cell, glm::vec2 lo, glm::vec2 hi) {
        return std::pair{(glm::vec2(cell.x, cell.y) + lo) / float(PictureAtlas::kSize),
                         (glm::vec2(cell.x, cell.y) + hi) / float(PictureAtlas::kSize)};
    };
    auto opaque = [&](const glm::ivec4& cell, glm::vec2 lo, glm::vec2 hi) {
        const auto [a, b] = at(cell, lo, hi);
        return atlas.IsOpaque(a, b);
    };
    EXPECT_TRUE(atlas.IsOpaque(kWhiteMin, kWhiteMax));
    EXPECT_TRUE(opaque(box, {40, 40}, {160, 60})) << "the middle";
    // Reaches almost from side to side but stops 2 pixels short. Rows 40 to 60 lie clear of the
    // rounded corners, which take up the top and bottom 30.
    EXPECT_TRUE(opaque(box, {2, 40}, {198, 60})) << "a band across";
    EXPECT_TRUE(opaque(box, {40, 2}, {160, 98})) << "a band up and down";
    EXPECT_FALSE(opaque(box, {0, 0}, {30, 30})) << "a rounded corner";
    EXPECT_FALSE(opaque(box, {0, 40}, {200, 60}))
        << "the outermost column, which filtering mixes with the gutter";
    EXPECT_FALSE(opaque(ring, {90, 40}, {110, 60})) << "a ring's hole";
    // The cell keeps its old coordinates, so the next question is the one that was answered with
    // true before. Stale answers would let a quad hide things by a picture that is gone.
    atlas.Reset();
    EXPECT_FALSE(opaque(box, {40, 40}, {160, 60})) << "forgotten with the atlas";
}

TEST(PictureAtlasPlain, TheMiddleOfARoundedBoxIsOneColourAndItsCornersAndAGradientAreNot) {
    PictureAtlas atlas;
    auto queue = [&](const std::string& recipe, glm::ivec4& cell) {
        std::vector<uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(PictureGenerator::Raster(recipe, 100, 100, rgba, error)) << error;
        ASSERT_TRUE(atlas.Allocate({100, 100}, cell));
        atlas.QueueUpload(cell, std::move(rgba));
    };
    glm::ivec4 box{}, blend{};
    queue("rounded(30)", box);
    queue("gradient(#ff0000,#0000ff)", blend);
    auto plain = [&](const glm::ivec4& cell, glm::vec2 lo, glm::vec2 hi) {
        return atlas.PlainColor((glm::vec2(cell.x, cell.y) + lo) / float(PictureAtlas::kSize),
                                (glm::vec2(cell.x, cell.y) + hi) / float(PictureAtlas::kSize));
    };
    // The white cell answers although no picture was queued for it.
    EXPECT_EQ(atlas.PlainColor(kWhiteMin, kWhiteMax), glm::vec4(1.0f));
    EXPECT_EQ(plain(box, {40, 40}, {60, 60}), glm::vec4(1.0f)) << "the middle";
    EXPECT_EQ(plain(box, {0, 0}, {30, 30}), std::nullopt) << "a rounded corner";
    // Columns 40 to 60 are clear of the corners, so only the row matters: 0.2 is less than half a
    // pixel from the edge, and linear filtering there blends in the texel outside the picture.
    EXPECT_EQ(plain(box, {40, 0.2f}, {60, 20}), std::nullopt)
        << "the outermost row, which filtering mixes with the gutter";
    EXPECT_EQ(plain(blend, {40, 40}, {60, 60}), std::nullopt) << "a gradient's rows differ";
    atlas.Reset();
    EXPECT_EQ(plain(box, {40, 40}, {60, 60}), std::nullopt) << "forgotten with the atlas";
}

TEST(UiDrawListFlattenPlain, APictureQuadOfOneColourBecomesAWhiteCellQuadOfTheComposedColour) {
    const glm::vec4 picture(0.5f, 1.0f, 0.25f, 1.0f);
    // Stands in for the atlas: one picture of a single colour, the white cell, and no value for
    // whatever has more than one colour.
    const UiDrawList::PlainTest plainColor = [&](glm::vec2 uvMin,
                                                 glm::vec2 uvMax) -> std::optional<glm::vec4> {
        if (uvMin == kWhiteMin && uvMax == kWhiteMax) return glm::vec4(1.0f);
        if (uvMin == kPictureMin && uvMax == kPictureMax) return picture;
        return std::nullopt;
    };
    UiDrawList list;
    const glm::vec4 tint(0.8f, 0.4f, 1.0f, 0.5f);
    list.AddRect({0, 0}, {100, 100}, kPictureMin, kPictureMax, tint);    // one colour
    list.AddRect({0, 0}, {100, 100}, {0.7f, 0.7f}, {0.8f, 0.8f}, tint);  // a picture of many
    // Same uv as the first quad, so only the fill kind can keep it from being flattened.
    list.AddRect({0, 0}, {100, 100}, kPictureMin, kPictureMax, tint,
                 {static_cast<float>(UiFill::Radial), 0.5f, 0.0f, 0.0f});  // a pie reads its shape
    list.FlattenPlain(plainColor);
    const auto& v = list.vertices();
    // Corner 1 holds the smallest uv and corner 3 the largest. Corner 0 is the lower left one on
    // the screen and has the larger v, because v runs down the picture while y runs up.
    EXPECT_TRUE(PictureAtlas::IsWhite(v[1].uv, v[3].uv));
    EXPECT_EQ(v[0].uv, glm::vec2(kWhiteMin.x, kWhiteMax.y)) << "corners keep AddQuad's order";
    // Tint times picture, channel by channel: (0.8, 0.4, 1, 0.5) by (0.5, 1, 0.25, 1) gives (0.4,
    // 0.4, 0.25, 0.5). The white cell multiplies by one, so the quad looks the same as before.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].color, tint * picture);
    // Vertex 5 is corner 1 of the second quad and vertex 9 that of the third; both still have the
    // uv they were added with.
    EXPECT_EQ(v[5].uv, glm::vec2(0.7f, 0.7f));
    EXPECT_EQ(v[4].color, tint);
    EXPECT_EQ(v[9].uv, kPictureMin);
}

TEST(PictureAtlasBlend, AWholeGradientPictureIsABlendWithItsEdgeColoursAndOtherPicturesAreNot) {
    PictureAtlas atlas;
    // Returns the cell, so it checks with EXPECT: the ASSERT macros cannot be used in a function
    // that returns a value.
    auto queue = [&](const std::string& recipe, glm::ivec2 size) {
        std::vector<uint8_t> rgba;
        std::string error;
        glm::ivec4 cell{};
        EXPECT_TRUE(PictureGenerator::Raster(recipe, size.x, size.y, rgba, error)) << error;
        EXPECT_TRUE(atlas.Allocate(size, cell));
        atlas.QueueUpload(cell, std::move(rgba));
        return cell;
    };
    const glm::ivec4 blend = queue("gradient(#ff0000, #0000ff)", {8, 256});
    const glm::ivec4 rounded = queue("gradient(#ff0000, #0000ff, r=4)", {8, 256});
    const glm::ivec4 box = queue("box", {8, 256});
    const glm::ivec4 stripes = queue("hstripes(#ff0000, #0000ff)", {8, 256});
    auto blendOf = [&](const glm::ivec4& cell, glm::vec2 lo, glm::vec2 hi) {
        return atlas.BlendOf((glm::vec2(cell.x, cell.y) + lo) / float(PictureAtlas::kSize),
                             (glm::vec2(cell.x, cell.y) + hi) / float(PictureAtlas::kSize));
    };
    const std::optional<PictureAtlas::Blend> whole = blendOf(blend, {0, 0}, {8, 256});
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->cell, blend);
    // One step of an 8-bit channel is allowed, since the edge rows come from rasterized bytes and
    // not from the recipe's exact colours.
    EXPECT_NEAR(whole->top.r, 1.0f, 1.0f / 255.0f);
    EXPECT_NEAR(whole->top.b, 0.0f, 1.0f / 255.0f);
    EXPECT_NEAR(whole->bottom.r, 0.0f, 1.0f / 255.0f);
    EXPECT_NEAR(whole->bottom.b, 1.0f, 1.0f / 255.0f);
    EXPECT_EQ(whole->top.a, 1.0f);
    EXPECT_TRUE(blendOf(blend, {8, 256}, {0, 0}).has_value()) << "either corner first";
    // The colours at a half picture's edges would not be those of the whole, so a part gets no
    // blend.
    EXPECT_FALSE(blendOf(blend, {0, 0}, {8, 128}).has_value()) << "a part of it";
    EXPECT_FALSE(blendOf(rounded, {0, 0}, {8, 256}).has_value()) << "rounded corners";
    EXPECT_TRUE(blendOf(box, {0, 0}, {8, 256}).has_value()) << "one colour is an even blend too";
    EXPECT_FALSE(blendOf(stripes, {0, 0}, {8, 256}).has_value()) << "stripes jump";
    atlas.Reset();
    EXPECT_FALSE(blendOf(blend, {0, 0}, {8, 256}).has_value()) << "forgotten with the atlas";
}

TEST(UiDrawListFlattenBlends, AWholeBlendPictureQuadBecomesABlendQuadInThePicturesPixels) {
    const glm::ivec4 cell(100, 200, 8, 256);
    const glm::vec2 cellMin = glm::vec2(cell.x, cell.y) / float(PictureAtlas::kSize),
                    cellMax = glm::vec2(cell.x + cell.z, cell.y + cell.w) / float(PictureAtlas::kSize);
    const PictureAtlas::Blend blend{cell, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    const UiDrawList::BlendTest blendOf = [&](glm::vec2 a,
                                              glm::vec2 b) -> std::optional<PictureAtlas::Blend> {
        // Sorts the two corners first, so it does not matter which opposite pair the list passes
        // in. The exact comparison holds because the quads are added with these same two values.
        if (glm::min(a, b) == cellMin && glm::max(a, b) == cellMax) return blend;
        return std::nullopt;
    };
    UiDrawList list;
    const glm::vec4 tint(1.0f, 1.0f, 1.0f, 0.5f);
    list.AddRect({0, 0}, {476, 756}, cellMin, cellMax, tint);  // the whole picture, stretched
    list.AddRect({0, 0}, {476, 756}, cellMin, (cellMin + cellMax) * 0.5f, tint);  // a part
    list.AddRect({0, 0}, {476, 756}, cellMin, cellMax, tint,
                 {static_cast<float>(UiFill::Radial), 0.5f, 0.0f, 0.0f});  // a pie reads its shape
    list.FlattenBlends(blendOf);
    const auto& v = list.vertices();
    for (int i = 0; i < 4; ++i) {
        // The params carry the fill kind and the picture's size in its own pixels, 8 by 256, not
        // the 476 by 756 it covers on the screen.
        EXPECT_EQ(v[i].params, glm::vec4(static_cast<float>(UiFill::Blend), 8.0f, 256.0f, 0.0f));
        // Tells the upper corners by the smallest v, so this relies on the pass leaving the uv
        // alone. An upper corner gets local y 0 and (1, 0, 0, 0.5), a lower one 256 and (0, 0, 1,
        // 0.5).
        const bool top = v[i].uv.y == cellMin.y;
        EXPECT_NEAR(v[i].local.y, top ? 0.0f : 256.0f, 1e-3f);
        EXPECT_EQ(v[i].color, top ? tint * blend.top : tint * blend.bottom) << "corner " << i;
    }
    // The half picture had no blend to give, so its fill and tint are as they were added.
    EXPECT_EQ(v[4].params.x, static_cast<float>(UiFill::Sprite));
    EXPECT_EQ(v[4].color, tint);
    EXPECT_EQ(v[8].params.x, static_cast<float>(UiFill::Radial));
}

TEST(UiDrawListHideCovered, ABackdropIsCutAroundEveryLargeOpaqueQuadOverIt) {
    UiDrawList list;
    const glm::vec4 backdrop(0, 0, 0, 0.7f);
    Rect(list, {0, 0}, {540, 960}, backdrop);
    Rect(list, {20, 90}, {520, 870}, {0.9f, 0.8f, 0.6f, 1.0f});  // the panel
    // Ends at y 84 while the panel starts at 90, so a strip of backdrop 6 pixels high has to
    // survive between the two covers.
    Rect(list, {0, 0}, {540, 84}, {0.9f, 0.8f, 0.3f, 1.0f});     // a banner along the bottom
    list.HideCovered(Opaque(false));
    float backdropArea = 0.0f;
    for (int q = 0; q < list.quadCount(); ++q) {
        const UiVertex* v = &list.vertices()[q * 4];
        // The colour is how the backdrop's parts are told from the panel and the banner, which are
        // opaque and stay in the list.
        if (v[0].color != backdrop) continue;
        const glm::vec2 lo = v[0].position, hi = v[2].position;
        backdropArea += (hi.x - lo.x) * (hi.y - lo.y);
        EXPECT_TRUE(lo.y >= 84.0f) << "part " << q << " is under the banner";
        EXPECT_TRUE(hi.x <= 20 || lo.x >= 520 || hi.y <= 90 || lo.y >= 870)
            << "part " << q << " is under the panel";
    }
    // The covers do not overlap, so their areas can be taken off one after the other: 473040 above
    // the banner less 390000 for the panel leaves 83040. Parts that overlapped would add up to
    // more.
    EXPECT_FLOAT_EQ(backdropArea, 540.0f * (960.0f - 84.0f) - 500.0f * 780.0f) << "what shows, once";
}

TEST(PictureAtlasPlain, AnEdgeStripsLargestPartOfOneColourLeavesOutTheGutterAndReadsOneColour) {
    PictureAtlas atlas;
    auto queue = [&](const std::string& recipe) {
        std::vector<uint8_t> rgba;
        std::string error;
        glm::ivec4 cell{};
        EXPECT_TRUE(PictureGenerator::Raster(recipe, 100, 100, rgba, error)) << error;
        EXPECT_TRUE(atlas.Allocate({100, 100}, cell));
        atlas.QueueUpload(cell, std::move(rgba));
        return cell;
    };
    const glm::ivec4 box = queue("rounded(30)"), blend = queue("gradient(#ff0000,#0000ff)");
    auto uv = [](const glm::ivec4& cell, glm::vec2 p) {
        return (glm::vec2(cell.x, cell.y) + p) / float(PictureAtlas::kSize);
    };
    // The left strip of a sliced box: the border columns, a few middle rows
    // stretched (it reads the gutter left of the picture too).
    const auto strip = atlas.LargestPlainPart(uv(box, {0, 48}), uv(box, {30, 52}));
    ASSERT_TRUE(strip.has_value());
    // Undoes the uv conversion, so the part found can be checked in picture pixels.
    const glm::vec2 lo = strip->uvMin * float(PictureAtlas::kSize) - glm::vec2(box.x, box.y),
                    hi = strip->uvMax * float(PictureAtlas::kSize) - glm::vec2(box.x, box.y);
    EXPECT_FLOAT_EQ(lo.x, 0.5f) << "nearer the edge, filtering mixes in the gutter";
    EXPECT_FLOAT_EQ(hi.x, 30.0f) << "to the strip's end";
    EXPECT_FLOAT_EQ(lo.y, 48.0f);
    EXPECT_FLOAT_EQ(hi.y, 52.0f);
    EXPECT_EQ(atlas.PlainColor(strip->uvMin, strip->uvMax), strip->color)
        << "every sample in it is that colour";
    EXPECT_EQ(strip->color, glm::vec4(1.0f));
    // A rounded corner still has some part of one colour. Its size is left open; what counts is
    // that PlainColor agrees with the colour reported for it.
    const auto corner = atlas.LargestPlainPart(uv(box, {0, 0}), uv(box, {30, 30}));
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(atlas.PlainColor(corner->uvMin, corner->uvMax), corner->color);
    EXPECT_FALSE(atlas.LargestPlainPart(uv(blend, {0, 0}), uv(blend, {100, 100})).has_value())
        << "a gradient's rows differ";
}

TEST(UiDrawListSplitPlainParts, AStripBecomesItsPlainPartInTheComposedColourAndTheTexturedRestAround) {
    // A 30x400 strip of a picture whose samples from u 0.52 on are one colour.
    const glm::vec2 uvMin(0.50f, 0.40f), uvMax(0.53f, 0.41f);
    const glm::vec4 picture(1.0f, 0.5f, 0.25f, 1.0f), tint(0.5f, 1.0f, 1.0f, 1.0f);
    const UiDrawList::PlainPartTest plainPart = [&](glm::vec2 a,
                                                    glm::vec2 b) -> std::optional<PictureAtlas::PlainPart> {
        // Answers for the whole strip alone. The plain part runs from u 0.52 to the right edge
        // over the full height, so a single rim is left over, on the left.
        if (glm::min(a, b) != uvMin || glm::max(a, b) != uvMax) return std::nullopt;
        return PictureAtlas::PlainPart{{0.52f, uvMin.y}, uvMax, picture};
    };
    UiDrawList list;
    list.AddRect({100, 100}, {130, 500}, uvMin, uvMax, tint);
    list.AddRect({100, 100}, {110, 110}, uvMin, uvMax, tint);  // too small to split
    list.SplitPlainParts(plainPart);
    ASSERT_EQ(list.quadCount(), 3) << "the plain part, the rim left of it, the small quad";
    const UiVertex* plain = &list.vertices()[0];
    const UiVertex* rim = &list.vertices()[4];
    EXPECT_TRUE(PictureAtlas::IsWhite(plain[1].uv, plain[3].uv));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plain[i].color, tint * picture);
    // The cut in uv is carried over to the screen in proportion: 0.52 is two thirds of the way
    // from 0.50 to 0.53, and two thirds of 30 pixels from x 100 is 120.
    EXPECT_FLOAT_EQ(plain[0].position.x, 120.0f) << "where u reaches 0.52";
    EXPECT_FLOAT_EQ(plain[2].position.x, 130.0f);
    EXPECT_FLOAT_EQ(rim[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(rim[2].position.x, 120.0f);
    // Corner 2 is on the rim's right side, where it meets the plain part. If its u stayed at 0.53,
    // the picture would be squeezed into the narrower rim.
    EXPECT_NEAR(rim[2].uv.x, 0.52f, 1e-6f) << "the rest keeps the picture where it was on the screen";
    EXPECT_EQ(rim[0].color, tint);
    // The strip's two parts add up to its old 30x400, with neither gap nor overlap, and the small
    // quad adds 100.
    EXPECT_FLOAT_EQ(Area(list), 30.0f * 400.0f + 100.0f);
}

TEST(UiDrawListComposeBlends, ASeeThroughBlendOverAPlainQuadBecomesOpaqueWhereItHasNoFadingEdge) {
    const glm::vec4 panel(1.0f, 0.96f, 0.9f, 1.0f);
    const glm::vec4 top(1.0f, 0.95f, 0.77f, 0.75f), bottom(1.0f, 0.96f, 0.9f, 0.75f);
    // A blend 476x756 on the screen of an 8x256 picture: its fading edges are
    // about 30 pixels wide at the sides and 1.5 at the top and bottom.
    auto blend = [&](UiDrawList& list, float alpha) {
        // The corners go lower left, upper left, upper right, lower right. The local range is
        // given as 0,256 to 8,0 because picture rows count downward while y runs up.
        list.AddQuad({glm::vec2(32, 102), glm::vec2(32, 858), glm::vec2(508, 858), glm::vec2(508, 102)}, {},
                     {}, bottom, {static_cast<float>(UiFill::Blend), 8.0f, 256.0f, 0.0f}, {0.0f, 256.0f},
                     {8.0f, 0.0f});
        // The list hands out its vertices read-only and AddQuad takes one colour, so the top
        // colour is written in afterwards to corners 1 and 2, the upper ones.
        auto* v = const_cast<UiVertex*>(&list.vertices()[list.vertices().size() - 4]);
        v[1].color = v[2].color = top;
        for (int i = 0; i < 4; ++i) v[i].color.a = alpha;
    };
    struct Case {
        std::string what;
        std::function<void(UiDrawList&)> build;
        bool composed;
    };
    const std::vector<Case> cases = {
        {"over the panel",
         [&](UiDrawList& l) {
             Rect(l, {44, 114}, {496, 846}, panel);
             blend(l, 0.75f);
         },
         true},
        {"with a label between",
         [&](UiDrawList& l) {
             Rect(l, {44, 114}, {496, 846}, panel);
             // The label lies under part of the blend, so no single colour is below it and the
             // blend cannot be worked out ahead.
             Rect(l, {200, 400}, {300, 450}, {1, 0, 0, 1});
             blend(l, 0.75f);
         },
         false},
        {"over a see-through panel",
         [&](UiDrawList& l) {
             // What is under a see-through panel shows through it, so mixing with the panel's
             // colour alone would not give an opaque result.
             Rect(l, {44, 114}, {496, 846}, {1, 1, 1, 0.5f});
             blend(l, 0.75f);
         },
         false},
        {"opaque, over nothing", [&](UiDrawList& l) { blend(l, 1.0f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDrawList list;
        c.build(list);
        const float before = Area(list);
        list.ComposeBlends();
        EXPECT_NEAR(Area(list), before, 1.0f) << "the same pixels, once";
        // The opaque middle is expected last, after the fading parts and whatever lay below.
        const UiVertex* last = &list.vertices()[list.vertices().size() - 4];
        EXPECT_EQ(UiDrawList::IsOpaqueBlend(last), c.composed);
        if (!c.composed) continue;
        const bool over = c.what == "over the panel";
        // A picture pixel is 476 / 8 = 59.5 wide on the screen, so the fading edge ends 29.75 in,
        // at 61.75. That is already inside the panel, which starts at 44.
        EXPECT_NEAR(last[0].position.x, 32.0f + 476.0f / 16.0f, 1e-3f) << "half a picture pixel in";
        // The fading edge is 756 / 512, about 1.48, high, and would end near 103.5. Over the panel
        // the middle starts only at 114, since there is nothing opaque to mix with below that.
        EXPECT_FLOAT_EQ(last[0].position.y, over ? 114.0f : 102.0f + 756.0f / 512.0f);
        for (int i = 0; i < list.quadCount() - 1; ++i)
            EXPECT_FALSE(UiDrawList::IsOpaqueBlend(&list.vertices()[i * 4]))
                << "the fading parts stay see-through";
        if (!over) continue;
        // GL's blending, done once: the blend's colour at the corner over the panel's.
        const glm::vec4 at = glm::mix(bottom, top, (114.0f - 102.0f) / 756.0f);
        const glm::vec3 expected = glm::mix(glm::vec3(panel), glm::vec3(at), 0.75f);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(last[0].color[k], expected[k], 1e-5f);
        EXPECT_EQ(last[0].color.a, 1.0f);
        // And the panel is cut around it, leaving only what shows under the fading parts.
        list.HideCovered(Opaque(false));
        // The opaque middle ends at 61.75 and 478.25 across and is as high as the panel, so the
        // panel keeps two side strips 17.75 wide and 732 high. The blend's own parts fill its full
        // rectangle.
        EXPECT_NEAR(Area(list), 476.0f * 756.0f + 2.0f * (61.75f - 44.0f) * 732.0f, 1.0f);
    }
}

TEST(UiDrawListGatherRuns, AQuadJoinsTheLastRunOfItsDrawOnlyPastQuadsItDoesNotOverlap) {
    // The draw key is the quad's red: 1 and 2 are two shader builds.
    const UiDrawList::DrawKey keyOf = [](const UiVertex* q) { return static_cast<int>(q[0].color.r); };
    const glm::vec4 a(1, 0, 0, 1), b(2, 0, 0, 1);
    struct Case {
        std::string what;
        std::function<void(UiDrawList&)> build;
        std::vector<float> order;  // the keys left, in order
        size_t commands;
    };
    const std::vector<Case> cases = {
        {"apart: the second of a moves back",
         [&](UiDrawList& l) {
             Rect(l, {0, 0}, {10, 10}, a);
             Rect(l, {20, 0}, {30, 10}, b);
             Rect(l, {40, 0}, {50, 10}, a);
         },
         {1, 1, 2},
         1},
        {"over the b: it stays after it",
         [&](UiDrawList& l) {
             Rect(l, {0, 0}, {10, 10}, a);
             Rect(l, {20, 0}, {30, 10}, b);
             // Shares x 25 to 30 with the b before it. Moved back to the first a, it would be
             // drawn under that b and the picture would change.
             Rect(l, {25, 5}, {50, 10}, a);
         },
         {1, 2, 1},
         1},
        {"edge to edge counts as apart",
         [&](UiDrawList& l) {
             Rect(l, {0, 0}, {10, 10}, a);
             Rect(l, {10, 0}, {20, 10}, b);
             Rect(l, {20, 0}, {30, 10}, a);
         },
         {1, 1, 2},
         1},
        {"another clip: no moving across it",
         [&](UiDrawList& l) {
             Rect(l, {0, 0}, {10, 10}, a);
             // The new clip starts a second command. The last quad's only neighbour there is the
             // b, so it has no earlier run to join, and moving it into the first command would
             // draw it with the wrong clip.
             l.SetClip(glm::ivec4(0, 0, 100, 100));
             Rect(l, {20, 0}, {30, 10}, b);
             Rect(l, {40, 0}, {50, 10}, a);
         },
         {1, 2, 1},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDrawList list;
        c.build(list);
        list.GatherRuns(keyOf);
        std::vector<float> order;
        for (const glm::vec4& color : Colors(list)) order.push_back(color.r);
        EXPECT_EQ(order, c.order);
        // Moving quads within a command must not split it.
        EXPECT_EQ(list.commands().size(), c.commands);
    }
}

TEST(UiDrawListHideCovered, AFadingPanelsMiddleTakesInTheBackdropUnderItUnlessSomethingLiesBetween) {
    const glm::vec4 backdrop(0, 0, 0, 0.48f), middle(1.0f, 0.96f, 0.9f, 0.69f);
    for (const bool between : {false, true}) {
        SCOPED_TRACE(between ? "a label between" : "only the frame's rim between");
        UiDrawList list;
        Rect(list, {0, 0}, {540, 960}, backdrop);
        // Comes between the two in the list but only meets the middle along y 50, so it covers
        // nothing there and must not stop the middle from taking in the backdrop.
        list.AddRect({10, 40}, {530, 50}, kPictureMin, kPictureMax, middle);  // the rim, beside the middle
        if (between) Rect(list, {100, 400}, {200, 450}, {1, 0, 0, 0.5f});
        Rect(list, {20, 50}, {520, 910}, middle);
        list.HideCovered(Opaque(false));
        const UiVertex* last = &list.vertices()[list.vertices().size() - 4];
        // The backdrop seen through the middle: what blending the two gave.
        const float alpha = middle.a + backdrop.a * (1.0f - middle.a);
        const glm::vec4 expected = between ? middle : glm::vec4(glm::vec3(middle) * middle.a / alpha, alpha);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(last[0].color[k], expected[k], 1e-5f);
        // The backdrop is left out under the middle, once it took it in.
        EXPECT_NEAR(Area(list),
                    between ? 540.0f * 960.0f + 520.0f * 10.0f + 5000.0f + 500.0f * 860.0f
                            : 540.0f * 960.0f + 520.0f * 10.0f,
                    1.0f);
    }
}
