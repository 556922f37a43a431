/*
 * Checks the way from bytes to placed glyphs: UTF-8 is decoded to code points, a Font draws glyphs
 * on demand into its atlas, and LayoutText places them in a rectangle. The layout tests share the
 * default font, while the atlas and file tests load their own, since atlas height and dropped
 * pages are state of a font. Where the font can't be loaded, the tests that draw with it are
 * skipped.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/internal/Font.h"
#include "engine/render/internal/TextLayout.h"
#include "support/TempDir.h"

using namespace Engine;

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // One replacement stands for each bad byte and decoding goes on at the next, so the two bytes
    // cut short give two and the surrogate half gives three. The "a\xFF" literal is split because
    // the hex escape would take the b as a further digit.
    const Case cases[] = {
        {"Go!", U"Go!"},
        {"关卡", U"关卡"},
        {"\xF0\x9F\x90\x8E", U"\U0001F40E"},  // four bytes
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                            // stray byte
        {"\xE5\x85", U"\uFFFD\uFFFD"},            // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate half
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.bytes;
}

class TextLayoutTest : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running, so the bodies can use font without a
    // null check.
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "the game font is not installed: " << Font::DefaultPath();
    }
    Font* font = nullptr;
};

TEST_F(TextLayoutTest, EveryGameTextGlyphHasAPicture) {
    for (char32_t c : DecodeUtf8("关卡解锁速度已到达最大等级香蕉不够Aa0"))
        EXPECT_GT(font->GetGlyph(c).size.x, 0.0f) << static_cast<uint32_t>(c);
    EXPECT_TRUE(font->IsDirty());
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndCjkAnywhereAndAligns) {
    TextLayoutOptions o;
    o.fontSize = 40;
    o.truncate = false;
    o.alignment = {0.0f, 0.0f};
    const glm::vec2 rect(300, 400);
    const auto words = LayoutText(*font, "Race the animals to the finish line", rect, o);
    EXPECT_GT(words.lineCount, 1);
    EXPECT_LE(words.extent.x, rect.x + 0.01f);
    // Scales the padding from atlas pixels to a font size of 40. Glyph quads may cross the edge by
    // this much, while the text extent may not.
    const float padding =
        Font::kPadding * o.fontSize / Font::kBasePixelHeight;  // the distance field around a glyph
    for (const auto& g : words.glyphs) EXPECT_LE(g.max.x, rect.x + padding + 0.5f);

    const auto chinese = LayoutText(*font, "关卡解锁速度已到达最大等级香蕉不够", rect, o);
    EXPECT_GT(chinese.lineCount, 1) << "CJK text wraps without spaces";
    EXPECT_LE(chinese.extent.x, rect.x + 0.01f);

    const auto lines = LayoutText(*font, "a\nb\nc", rect, o);
    EXPECT_EQ(lines.lineCount, 3);

    o.alignment = {1.0f, 0.0f};
    const auto right = LayoutText(*font, "Go", rect, o);
    ASSERT_FALSE(right.glyphs.empty());
    EXPECT_NEAR(right.caret.x, rect.x, 1.0f) << "right-aligned text ends at the right edge";
    // y grows upwards and the top of the rectangle is at rect.y, so the first glyph has to reach
    // above 400 - 52 = 348.
    EXPECT_GT(right.glyphs.front().max.y, rect.y - o.fontSize * 1.3f) << "upper alignment sits at the top";
}

TEST_F(TextLayoutTest, TruncatesAndBestFitShrinksLongTextWithinBounds) {
    TextLayoutOptions o;
    o.fontSize = 40;
    const glm::vec2 rect(200, 60);
    const auto truncated = LayoutText(*font, "one two three four five six", rect, o);
    EXPECT_EQ(truncated.lineCount, 1) << "only the lines that fit the height";

    o.bestFit = true;
    o.minSize = 10;
    o.maxSize = 60;
    const auto shortText = LayoutText(*font, "Go", rect, o);
    const auto longText = LayoutText(*font, "one two three four five six seven", rect, o);
    EXPECT_LT(longText.fontSize, shortText.fontSize);
    EXPECT_GE(longText.fontSize, 10.0f);
    EXPECT_LE(shortText.fontSize, 60.0f);
    EXPECT_LE(longText.extent.y, rect.y + 0.01f);
    // At size 10 a height of 60 holds about six lines, and 400 wide letters need far more, so no
    // size in the range fits and the minimum is kept.
    const auto impossible = LayoutText(*font, std::string(400, 'W'), rect, o);
    EXPECT_EQ(impossible.fontSize, 10.0f) << "never below the minimum";
}

TEST(FontAtlas, GrowsTallerAsGlyphsComeKeepingEachWhereItWasAndRepacksOnlyWhenFull) {
    std::string error;
    auto font = Font::Load(Font::DefaultPath(), 0, error);
    if (!font) GTEST_SKIP() << error;
    EXPECT_EQ(font->atlasHeight(), Font::kFirstAtlasHeight);
    EXPECT_EQ(font->atlasPixels().size(), size_t(Font::kAtlasSize) * Font::kFirstAtlasHeight);
    const Glyph first = font->GetGlyph(U'关');
    // atlasRect holds x, y, width and height; the atlas has one byte a pixel in rows of
    // kAtlasSize. The lambda reads the atlas as it is when called, so one glyph can be compared
    // before and after growth.
    auto pixels = [&](const Glyph& g) {
        std::vector<uint8_t> out;
        for (int y = 0; y < g.atlasRect.w; ++y)
            for (int x = 0; x < g.atlasRect.z; ++x)
                out.push_back(
                    font->atlasPixels()[size_t(g.atlasRect.y + y) * Font::kAtlasSize + g.atlasRect.x + x]);
        return out;
    };
    const std::vector<uint8_t> before = pixels(first);
    // CJK glyphs one after another until the atlas has doubled twice.
    char32_t next = 0x4E00;
    while (font->atlasHeight() < Font::kFirstAtlasHeight * 4) font->GetGlyph(next++);
    // The row width is fixed, so growing adds rows at the end and leaves earlier offsets valid.
    // While generation is unchanged, rectangles handed out before still hold.
    EXPECT_EQ(font->generation(), 0) << "growing is no repack";
    EXPECT_EQ(font->atlasPixels().size(), size_t(Font::kAtlasSize) * font->atlasHeight());
    EXPECT_EQ(font->GetGlyph(U'关').atlasRect, first.atlasRect);
    EXPECT_EQ(pixels(first), before);
    EXPECT_EQ(font->dirtyRows(), glm::ivec2(0, font->atlasHeight() - 1)) << "a taller texture takes it all";
    // Full at its largest, it starts again.
    while (font->generation() == 0) font->GetGlyph(next++);
    EXPECT_EQ(font->atlasHeight(), Font::kAtlasSize);
}

TEST(FontFile, GlyphsAndPairsReadAfterItsPagesAreDroppedAreTheSame) {
    std::string error;
    auto released = Font::Load(Font::DefaultPath(), 0, error);
    auto kept = Font::Load(Font::DefaultPath(), 0, error);
    if (!released || !kept) GTEST_SKIP() << error;
    auto picture = [](Font& font, char32_t c) {
        const Glyph g = font.GetGlyph(c);
        std::vector<uint8_t> out;
        for (int y = 0; y < g.atlasRect.w; ++y)
            for (int x = 0; x < g.atlasRect.z; ++x)
                out.push_back(
                    font.atlasPixels()[size_t(g.atlasRect.y + y) * Font::kAtlasSize + g.atlasRect.x + x]);
        return out;
    };
    const std::u32string text = U"AVATAR To 关卡解锁 Wy.";
    bool anyKerning = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The pages are dropped before each query of this font, so its answers have to come out
        // right without them; the other font is the yardstick.
        released->ReleaseFilePages();
        EXPECT_EQ(picture(*released, text[i]), picture(*kept, text[i])) << i;
        if (i == 0) continue;
        released->ReleaseFilePages();
        const float pair = released->Kerning(text[i - 1], text[i]);
        EXPECT_EQ(pair, kept->Kerning(text[i - 1], text[i])) << i;
        released->ReleaseFilePages();
        EXPECT_EQ(released->Kerning(text[i - 1], text[i]), pair) << "a pair asked again, " << i;
        // Without one nonzero pair the comparisons would pass on zeros alone.
        anyKerning = anyKerning || pair != 0.0f;
    }
    EXPECT_TRUE(anyKerning) << "the text has kerned pairs";
}

TEST(FontLoad, RefusesWhatIsNoFontNamingTheFile) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;  // none: the file is not there
        bool exists = true;
    };
    // The collection is built with an explicit length of 16 because it holds zero bytes; as a
    // plain literal it would end after "ttcf", the same as short.ttf.
    const Case cases[] = {
        {"missing.ttf", "", false},
        {"empty.ttf", ""},
        {"short.ttf", "ttcf"},
        {"text.ttf", "this is a text file, not a font at all"},
        // A collection header naming a face far past the end of the file.
        {"collection.ttc", std::string("ttcf\0\1\0\0\0\0\0\1\x7f\0\0\0", 16)},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        if (c.exists) {
            FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
            // Closed before the load, so that the buffered bytes are in the file.
            std::fclose(file);
        }
        std::string error;
        EXPECT_EQ(Font::Load(path, 0, error), nullptr) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_EQ(Font::Load(dir.path.string(), 0, error), nullptr) << "a folder";
    EXPECT_NE(error.find(dir.path.string()), std::string::npos) << error;
}
