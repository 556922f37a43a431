/*
 * Turns a short text recipe such as "ring(3)" into RGBA pixels. Vector recipes go to
 * `VectorPicture`; the rest are split into a shape name and arguments, which are sorted into
 * colours, one plain number and a corner radius, then checked against what the shape needs. Each
 * pixel is drawn from its signed distance to the shape's edge. Outside the vector path, a rejected
 * recipe leaves `rgba` untouched.
 */
#include "engine/render/PictureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/glm.hpp>

#include "engine/render/internal/VectorPicture.h"

namespace Engine {

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The whole token must be consumed, so "3px" fails, as do negative and non-finite values. `value`
// is written even when the result is false.
bool ParseNumber(const std::string& token, float& value) {
    char* end = nullptr;
    value = std::strtof(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size() && std::isfinite(value) && value >= 0.0f;
}

// Distance from p to a box of half size h with corner radius r (negative inside).
float RoundBoxDistance(glm::vec2 p, glm::vec2 h, float r) {
    // A radius above the smaller half size is cut down to it: in a 20 by 10 box, 50 becomes 5,
    // giving fully round ends.
    r = std::min(r, std::min(h.x, h.y));
    const glm::vec2 q = glm::abs(p) - h + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

}  // namespace

bool PictureGenerator::Raster(const std::string& recipe, int width, int height, std::vector<uint8_t>& rgba,
                              std::string& error) {
    auto fail = [&](const std::string& what) {
        error = "picture recipe '" + recipe + "': " + what;
        return false;
    };
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return fail("size must be 1 to 4096 pixels");
    if (VectorPicture::IsVectorRecipe(recipe)) {
        if (VectorPicture::Raster(recipe, width, height, rgba, error)) return true;
        error = "picture recipe: " + error;  // the item is named; a whole flag's recipe would drown it
        return false;
    }
    const std::string text = Trim(recipe);
    const size_t open = text.find('(');
    // With no parenthesis `open` is npos and the whole text becomes the name, so "circle" works
    // without arguments.
    std::string shape = Trim(text.substr(0, open));
    std::vector<std::string> args;
    if (open != std::string::npos) {
        if (text.back() != ')') return fail("missing ')'");
        // The check for the closing parenthesis guarantees at least `open` + 2 characters, so this
        // length cannot wrap below zero; "box()" gives 5 - 3 - 2 = 0.
        std::string inner = text.substr(open + 1, text.size() - open - 2);
        size_t start = 0;
        // `start` may equal the size, after a trailing comma or with nothing inside; the argument
        // is then empty and gets dropped.
        while (start <= inner.size()) {
            const size_t comma = inner.find(',', start);
            const std::string arg =
                Trim(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (!arg.empty()) args.push_back(arg);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    float number = 0.0f, corner = 0.0f;
    bool hasNumber = false;
    std::vector<glm::vec4> colors;
    for (const std::string& a : args) {
        glm::vec4 c;
        float v = 0.0f;
        // Colours are tried before numbers. A later "r=" replaces an earlier one, but a second
        // plain number falls through to the error.
        if (ParseHexColor(a, c))
            colors.push_back(c);
        else if (a.rfind("r=", 0) == 0 && ParseNumber(a.substr(2), v))
            corner = v;
        else if (!hasNumber && ParseNumber(a, v)) {
            number = v;
            hasNumber = true;
        } else
            return fail("cannot read argument '" + a + "'");
    }

    const bool stripes = shape == "hstripes" || shape == "vstripes";
    if (shape == "rounded" || shape == "ring") {
        if (!hasNumber) return fail(shape + " needs a size in pixels");
    } else if (stripes) {
        if (colors.empty()) return fail(shape + " needs at least one colour");
    } else if (shape == "gradient") {
        if (colors.size() != 2) return fail("gradient needs two colours");
    } else if (shape != "box" && shape != "circle") {
        return fail("unknown shape '" + shape + "'");
    }

    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    const glm::vec2 half(width * 0.5f, height * 0.5f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Measured from the pixel's centre: at width 4, x = 0 lies at 0.5 - 2 = -1.5.
            const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - half;  // y down
            float d = 0.0f;
            glm::vec4 c(1.0f);
            // A ring's band lies wholly inside the picture: with a half size of 10 and a number of
            // 4, its middle runs at radius 8 and it covers radii 6 to 10.
            if (shape == "box")
                d = RoundBoxDistance(p, half, 0.0f);
            else if (shape == "rounded")
                d = RoundBoxDistance(p, half, number);
            else if (shape == "circle")
                d = glm::length(p) - std::min(half.x, half.y);
            else if (shape == "ring")
                d = std::abs(glm::length(p) - (std::min(half.x, half.y) - number * 0.5f)) - number * 0.5f;
            else {
                d = RoundBoxDistance(p, half, corner);
                if (stripes) {
                    const float t = shape == "hstripes" ? (y + 0.5f) / height : (x + 0.5f) / width;
                    // With 3 colours and a height of 6, row 3 gives 3.5 / 6 * 3 = 1.75, so colour
                    // 1. The cap keeps the index valid should rounding bring t up to 1.
                    c = colors[std::min(static_cast<size_t>(t * colors.size()), colors.size() - 1)];
                } else {
                    c = glm::mix(colors[0], colors[1], (y + 0.5f) / height);
                }
            }
            // Softens the edge over one pixel: full at d = -0.5, half at 0, nothing from 0.5
            // outwards.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            px[0] = static_cast<uint8_t>(c.r * 255.0f + 0.5f);
            px[1] = static_cast<uint8_t>(c.g * 255.0f + 0.5f);
            px[2] = static_cast<uint8_t>(c.b * 255.0f + 0.5f);
            // Coverage scales alpha alone, so edge pixels keep their full colour (straight, not
            // premultiplied, alpha).
            px[3] = static_cast<uint8_t>(c.a * coverage * 255.0f + 0.5f);
        }
    }
    return true;
}

}  // namespace Engine
