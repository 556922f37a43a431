#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class Font;

// One glyph placed in a text's rectangle: canvas units from the rectangle's
// lower-left corner, y up, with its picture's place in the font atlas.
struct PlacedGlyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // atlas fractions, v from the top
    glm::vec2 uvMax{0.0f};
};

struct TextLayoutOptions {
    float fontSize = 40.0f;     // canvas units: the height of a line of the base size
    glm::vec2 alignment{0.5f};  // 0, 0.5 or 1 across (left to right) and down (top to bottom)
    float lineSpacing = 1.0f;
    bool wrap = true;      // break lines at the rectangle's width
    bool truncate = true;  // drop lines that do not fit the height
    bool bestFit = false;  // the largest size in [minSize, maxSize] that fits
    float minSize = 10.0f;
    float maxSize = 40.0f;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    float fontSize = 0.0f;    // the size used (best fit may change it)
    glm::vec2 caret{0.0f};    // where the next character would go (baseline)
    float lineHeight = 0.0f;  // canvas units
    glm::vec2 extent{0.0f};   // width of the widest line, height of all lines
    int lineCount = 0;
};

// Lays out UTF-8 text in a rectangle: words wrap at spaces, CJK text at any
// character, explicit newlines break lines, lines align by the anchor.
TextLayoutResult LayoutText(Font& font, const std::string& text, glm::vec2 rectSize,
                            const TextLayoutOptions& options);

}  // namespace Engine
