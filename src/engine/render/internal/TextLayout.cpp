/*
 * Breaks text into lines and places their glyphs in a rectangle with y up. LayoutText decodes the
 * UTF-8 and settles the size; LayoutAt breaks lines at that size, drops those that do not fit if
 * asked to, and walks a pen along each baseline. With best fit on, LayoutAt is also the measure: a
 * binary search runs it at trial sizes before the final layout.
 */
#include "engine/render/internal/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/internal/Font.h"

namespace Engine {

namespace {

// Chinese, Japanese and Korean text may break between any two characters.
bool IsCjk(char32_t c) {
    // A fullwidth comma (0xFF0C) counts too, so a line may begin with one.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

struct Line {
    // The end is one past the last character, so it can name the dropped space or newline; an
    // empty line has begin == end.
    size_t begin, end;  // code point range, without the trailing break
    float width;
};

// Splits into lines at `scale` (canvas units per base pixel).
std::vector<Line> BreakLines(Font& font, const std::u32string& cps, float scale, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t begin = 0;
    float width = 0.0f;
    size_t lastBreak = std::u32string::npos;  // index after which a break may go
    float widthAtBreak = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == U'\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0.0f;
            lastBreak = std::u32string::npos;
            continue;
        }
        float advance = font.GetGlyph(c).advance * scale;
        if (i > begin) advance += font.Kerning(cps[i - 1], c) * scale;
        // A space never forces a break, so it may hang past the width. Requiring i > begin leaves
        // at least one character on a line, however narrow the rectangle.
        if (wrap && width + advance > maxWidth + 0.01f && i > begin && c != U' ') {
            // Break before a CJK character (or after one), inside a word too
            // long for a line, or else after the last space (dropped).
            if (IsCjk(c) || IsCjk(cps[i - 1]) || lastBreak == std::u32string::npos) {
                lines.push_back({begin, i, width});
                begin = i;
            } else {
                // With "ab cd", advances of 10, no kerning and a width of 40, the d would reach
                // 50: the line becomes {0, 2} with width 20, and the next begins at the c. Its
                // width is then summed again, since characters already passed move down with the
                // word.
                lines.push_back({begin, lastBreak, widthAtBreak});
                begin = lastBreak + 1;
            }
            width = 0.0f;
            for (size_t k = begin; k <= i; ++k) width += font.GetGlyph(cps[k]).advance * scale;
            lastBreak = std::u32string::npos;
            continue;
        }
        if (c == U' ') {
            lastBreak = i;
            widthAtBreak = width;
        }
        width += advance;
    }
    // Added even when nothing is left over, so empty text yields one empty line and a final
    // newline adds another.
    lines.push_back({begin, cps.size(), width});
    return lines;
}

TextLayoutResult LayoutAt(Font& font, const std::u32string& cps, glm::vec2 rect, const TextLayoutOptions& o,
                          float size) {
    TextLayoutResult result;
    result.fontSize = size;
    const float scale = size / Font::kBasePixelHeight;
    result.lineHeight = font.lineHeight() * scale * o.lineSpacing;
    std::vector<Line> lines = BreakLines(font, cps, scale, rect.x, o.wrap);
    if (o.truncate) {
        // A height of 100 holds 2 lines of 48. The 0.01 keeps a line that misses an exact fit only
        // through rounding.
        const size_t fit =
            result.lineHeight > 0.0f ? static_cast<size_t>((rect.y + 0.01f) / result.lineHeight) : 0;
        if (lines.size() > fit) lines.resize(fit);
    }
    result.lineCount = static_cast<int>(lines.size());
    for (const Line& l : lines) result.extent.x = std::max(result.extent.x, l.width);
    result.extent.y = result.lineHeight * lines.size();

    const float fx = o.alignment.x;
    const float fdown = o.alignment.y;
    // For a height of 100 and 60 of text, the top lies at 100, 80 or 60 as the alignment is 0, 0.5
    // or 1.
    const float top = rect.y - (rect.y - result.extent.y) * fdown;
    const float atlas = static_cast<float>(Font::kAtlasSize);
    // Remains only when truncation removed every line; otherwise the last line's end replaces it.
    result.caret = {rect.x * fx, top - font.ascent() * scale};
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float pen = (rect.x - line.width) * fx;
        const float baseline = top - font.ascent() * scale - n * result.lineHeight;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph g = font.GetGlyph(cps[i]);
            if (i > line.begin) pen += font.Kerning(cps[i - 1], cps[i]) * scale;
            if (g.size.x > 0.0f) {
                PlacedGlyph p;
                p.min = glm::vec2(pen, baseline) + g.offset * scale;
                p.max = p.min + g.size * scale;
                p.uvMin = glm::vec2(g.atlasRect.x, g.atlasRect.y) / atlas;
                p.uvMax = glm::vec2(g.atlasRect.x + g.atlasRect.z, g.atlasRect.y + g.atlasRect.w) / atlas;
                result.glyphs.push_back(p);
            }
            pen += g.advance * scale;
        }
        result.caret = {pen, baseline};
    }
    return result;
}

}  // namespace

TextLayoutResult LayoutText(Font& font, const std::string& text, glm::vec2 rectSize,
                            const TextLayoutOptions& options) {
    const std::u32string cps = DecodeUtf8(text);
    if (!options.bestFit) return LayoutAt(font, cps, rectSize, options, options.fontSize);
    // The largest whole size that keeps every line inside the rectangle.
    int lo = static_cast<int>(std::floor(std::min(options.minSize, options.maxSize)));
    int hi = static_cast<int>(std::floor(options.maxSize));
    auto fits = [&](int size) {
        TextLayoutOptions o = options;
        // If trial layouts dropped lines, a size too tall for the rectangle would still seem to
        // fit.
        o.truncate = false;
        const TextLayoutResult r = LayoutAt(font, cps, rectSize, o, static_cast<float>(size));
        return r.extent.y <= rectSize.y + 0.01f && r.extent.x <= rectSize.x + 0.01f;
    };
    // Rounding up is what ends the search: for 10 and 11, mid is 11, whereas rounding down would
    // try 10 for ever once it fits. The lowest size is used untested when nothing larger fits, and
    // the final layout then truncates it if that option is on.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return LayoutAt(font, cps, rectSize, options, static_cast<float>(lo));
}

}  // namespace Engine
