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

const glm::vec4 kWhite = PictureAtlas::WhiteUvRect();
const glm::vec2 kWhiteMin(kWhite.x, kWhite.y), kWhiteMax(kWhite.x + kWhite.z, kWhite.y + kWhite.w);
constexpr glm::vec2 kPictureMin(0.5f, 0.5f),
    kPictureMax(0.6f, 0.6f);  // a picture the tests call opaque or not

// The white cell is opaque; the test picture is when `pictureIsOpaque`.
UiDrawList::OpaqueTest Opaque(bool pictureIsOpaque) {
    return [=](glm::vec2 uvMin, glm::vec2 uvMax) {
        if (uvMin == kWhiteMin && uvMax == kWhiteMax) return true;
        return pictureIsOpaque && uvMin == kPictureMin && uvMax == kPictureMax;
    };
}

void Rect(UiDrawList& list, glm::vec2 min, glm::vec2 max, glm::vec4 color,
          glm::vec4 params = glm::vec4(0.0f)) {
    list.AddRect(min, max, kWhiteMin, kWhiteMax, color, params);
}

// The colour of each quad left, in order.
std::vector<glm::vec4> Colors(const UiDrawList& list) {
    std::vector<glm::vec4> colors;
    for (int q = 0; q < list.quadCount(); ++q) colors.push_back(list.vertices()[q * 4].color);
    return colors;
}

float Area(const UiDrawList& list) {
    float area = 0.0f;
    for (int q = 0; q < list.quadCount(); ++q) {
        const UiVertex* v = &list.vertices()[q * 4];
        area += (v[2].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y);
    }
    return area;
}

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
             l.AddRect({50, 50}, {300, 300}, {0.7f, 0.7f}, {0.8f, 0.8f}, {1, 1, 1, 1});
         },
         false},
        {"a faded quad over it",
         [](UiDrawList& l) {
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 0.99f});
         },
         false},
        {"an opaque quad over part of it",
         [](UiDrawList& l) {
             Rect(l, {150, 50}, {300, 300}, {1, 1, 1, 1});
         },
         false},
        {"an opaque quad clipped off part of it",
         [](UiDrawList& l) {
             l.SetClip(glm::ivec4(0, 0, 150, 400));
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 1});
         },
         false},
        {"a pie fill over it",
         [](UiDrawList& l) {
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 1}, {static_cast<float>(UiFill::Radial), 0.5f, 0, 1});
         },
         false},
        {"a turned quad over it",
         [](UiDrawList& l) {
             l.AddQuad({glm::vec2(150, 0), glm::vec2(0, 150), glm::vec2(150, 400), glm::vec2(400, 150)},
                       kWhiteMin, kWhiteMax, {1, 1, 1, 1}, glm::vec4(0.0f));
         },
         false},
        {"a wiped quad over it",
         [](UiDrawList& l) {
             Rect(l, {50, 50}, {300, 300}, {1, 1, 1, 1});
             l.ApplyWipeMask(l.vertices().size() - 4, UiWipeMask{{0, 0}, {400, 400}, 0.5f, false});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDrawList list;
        list.AddRect({100, 100}, {200, 200}, kPictureMin, kPictureMax, kUnder);
        c.top(list);
        const int before = list.quadCount();
        list.HideCovered(Opaque(c.what == "an opaque picture over it"));
        EXPECT_EQ(list.quadCount(), c.hidden ? before - 1 : before);
        EXPECT_NE(Colors(list).back(), kUnder) << "the top quad stays";
    }
    // An opaque quad drawn first hides nothing drawn over it.
    UiDrawList list;
    Rect(list, {50, 50}, {300, 300}, {1, 1, 1, 1});
    list.AddRect({100, 100}, {200, 200}, kPictureMin, kPictureMax, kUnder);
    const auto covered = list.HideCovered(Opaque(false));
    EXPECT_EQ(list.quadCount(), 2);
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_EQ(covered[0], glm::vec4(50, 50, 300, 300)) << "what the scene under the list need not draw";
}

TEST(UiDrawListHideCovered, ABackdropKeepsOnlyWhatShowsAroundAPanelAndTheOrderStays) {
    UiDrawList list;
    const glm::vec4 backdrop(0, 0, 0, 0.7f), panel(0.9f, 0.8f, 0.6f, 1.0f), label(1, 0, 0, 1);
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
        const bool inside = v[0].position.x >= 20 && v[2].position.x <= 520 && v[0].position.y >= 90 &&
                            v[2].position.y <= 870;
        EXPECT_FALSE(inside) << "part " << q;
    }
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].indexCount, 7u * 6u);
}

TEST(UiDrawListHideCovered, StackedPlainLayersBecomeOneOfTheSameColour) {
    const glm::vec4 lower(0, 0, 0, 0.7f), upper(1.0f, 0.9f, 0.5f, 0.75f);
    UiDrawList list;
    Rect(list, {0, 0}, {540, 960}, lower);
    Rect(list, {0, 0}, {540, 960}, upper);
    Rect(list, {0, 0}, {100, 100}, {1, 1, 1, 1});
    list.HideCovered(Opaque(false));
    ASSERT_EQ(list.quadCount(), 2) << "one layer, and the small quad over it";
    const glm::vec4 merged = list.vertices()[0].color;
    // Blending the one layer over any colour gives what the two gave.
    for (const glm::vec3 under : {glm::vec3(0.0f), glm::vec3(1.0f), glm::vec3(0.2f, 0.6f, 0.9f)}) {
        const glm::vec3 two = glm::mix(glm::mix(under, glm::vec3(lower), lower.a), glm::vec3(upper), upper.a);
        const glm::vec3 one = glm::mix(under, glm::vec3(merged), merged.a);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(one[c], two[c], 1e-5f);
    }
    EXPECT_NEAR(merged.a, 1.0f - 0.3f * 0.25f, 1e-6f);
}

TEST(PictureAtlasOpaque, ARoundedBoxIsOpaqueInACrossAndARingNowhere) {
    PictureAtlas atlas;
    auto queue = [&](const std::string& recipe, glm::ivec4& cell) {
        std::vector<uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(PictureGenerator::Raster(recipe, 200, 100, rgba, error)) << error;
        ASSERT_TRUE(atlas.Allocate({200, 100}, cell));
        atlas.QueueUpload(cell, std::move(rgba));
    };
    glm::ivec4 box{}, ring{};
    queue("rounded(30)", box);
    queue("ring(20)", ring);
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
    EXPECT_TRUE(opaque(box, {2, 40}, {198, 60})) << "a band across";
    EXPECT_TRUE(opaque(box, {40, 2}, {160, 98})) << "a band up and down";
    EXPECT_FALSE(opaque(box, {0, 0}, {30, 30})) << "a rounded corner";
    EXPECT_FALSE(opaque(box, {0, 40}, {200, 60}))
        << "the outermost column, which filtering mixes with the gutter";
    EXPECT_FALSE(opaque(ring, {90, 40}, {110, 60})) << "a ring's hole";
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
    EXPECT_EQ(atlas.PlainColor(kWhiteMin, kWhiteMax), glm::vec4(1.0f));
    EXPECT_EQ(plain(box, {40, 40}, {60, 60}), glm::vec4(1.0f)) << "the middle";
    EXPECT_EQ(plain(box, {0, 0}, {30, 30}), std::nullopt) << "a rounded corner";
    EXPECT_EQ(plain(box, {40, 0.2f}, {60, 20}), std::nullopt)
        << "the outermost row, which filtering mixes with the gutter";
    EXPECT_EQ(plain(blend, {40, 40}, {60, 60}), std::nullopt) << "a gradient's rows differ";
    atlas.Reset();
    EXPECT_EQ(plain(box, {40, 40}, {60, 60}), std::nullopt) << "forgotten with the atlas";
}

TEST(UiDrawListFlattenPlain, APictureQuadOfOneColourBecomesAWhiteCellQuadOfTheComposedColour) {
    const glm::vec4 picture(0.5f, 1.0f, 0.25f, 1.0f);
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
    list.AddRect({0, 0}, {100, 100}, kPictureMin, kPictureMax, tint,
                 {static_cast<float>(UiFill::Radial), 0.5f, 0.0f, 0.0f});  // a pie reads its shape
    list.FlattenPlain(plainColor);
    const auto& v = list.vertices();
    EXPECT_TRUE(PictureAtlas::IsWhite(v[1].uv, v[3].uv));
    EXPECT_EQ(v[0].uv, glm::vec2(kWhiteMin.x, kWhiteMax.y)) << "corners keep AddQuad's order";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].color, tint * picture);
    EXPECT_EQ(v[5].uv, glm::vec2(0.7f, 0.7f));
    EXPECT_EQ(v[4].color, tint);
    EXPECT_EQ(v[9].uv, kPictureMin);
}

TEST(PictureAtlasBlend, AWholeGradientPictureIsABlendWithItsEdgeColoursAndOtherPicturesAreNot) {
    PictureAtlas atlas;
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
    EXPECT_NEAR(whole->top.r, 1.0f, 1.0f / 255.0f);
    EXPECT_NEAR(whole->top.b, 0.0f, 1.0f / 255.0f);
    EXPECT_NEAR(whole->bottom.r, 0.0f, 1.0f / 255.0f);
    EXPECT_NEAR(whole->bottom.b, 1.0f, 1.0f / 255.0f);
    EXPECT_EQ(whole->top.a, 1.0f);
    EXPECT_TRUE(blendOf(blend, {8, 256}, {0, 0}).has_value()) << "either corner first";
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
        EXPECT_EQ(v[i].params, glm::vec4(static_cast<float>(UiFill::Blend), 8.0f, 256.0f, 0.0f));
        const bool top = v[i].uv.y == cellMin.y;
        EXPECT_NEAR(v[i].local.y, top ? 0.0f : 256.0f, 1e-3f);
        EXPECT_EQ(v[i].color, top ? tint * blend.top : tint * blend.bottom) << "corner " << i;
    }
    EXPECT_EQ(v[4].params.x, static_cast<float>(UiFill::Sprite));
    EXPECT_EQ(v[4].color, tint);
    EXPECT_EQ(v[8].params.x, static_cast<float>(UiFill::Radial));
}
