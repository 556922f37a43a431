/*
 * Turns a text recipe of shapes, separated by semicolons, into an RGBA8 pixel buffer. Raster works
 * in two passes: it first parses each item into a Shape, which is a distance function in pixels
 * with a bounding box and a paint, then composites the shapes in recipe order, so later ones cover
 * earlier ones. MakeShape converts the recipe's relative numbers to pixels, and one coverage
 * formula on the distance anti-aliases all kinds of shape alike. A parse error ends the call
 * before any drawing, leaving `rgba` as it was and the reason in `error`.
 */
#include "engine/render/internal/VectorPicture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <glm/glm.hpp>

namespace Engine {

namespace {

// Raster cuts this many characters off the trimmed recipe without comparing them, so a recipe must
// pass IsVectorRecipe first.
constexpr const char* kPrefix = "shapes:";
constexpr float kPi = 3.14159265358979f;

// Strips spaces, tabs and newlines at both ends. A blank string has to be caught before substr,
// which throws when the start is npos.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\n");
    const size_t b = s.find_last_not_of(" \t\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A vertical gradient between two straight-alpha colours, or, with `clear`, an eraser that ignores
// both.
struct Paint {
    glm::vec4 top{1.0f}, bottom{1.0f};
    bool clear = false;
};

// Accepts "clear", one hex colour, or two joined by a colon: "#ff0000:#0000ff" runs from red at
// the low-y edge of the shape's box to blue at the high-y edge.
bool ParsePaint(const std::string& token, Paint& paint) {
    if (token == "clear") {
        paint.clear = true;
        return true;
    }
    const size_t colon = token.find(':');
    if (colon == std::string::npos) {
        if (!ParseHexColor(token, paint.top)) return false;
        paint.bottom = paint.top;
        return true;
    }
    return ParseHexColor(token.substr(0, colon), paint.top) &&
           ParseHexColor(token.substr(colon + 1), paint.bottom);
}

bool ParseNumber(const std::string& token, float& value) {
    char* end = nullptr;
    value = std::strtof(token.c_str(), &end);
    // The end check rejects trailing text such as "12px", and isfinite rejects "inf", "nan" and
    // overflow. An empty token needs its own test, because strtof then stops exactly at its end.
    return !token.empty() && end == token.c_str() + token.size() && std::isfinite(value);
}

// Signed distance (pixels, negative inside) from p to a polygon, even-odd.
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Needs at least one vertex; MakeShape passes three or more. Distances stay squared until the
    // return, so one square root serves all edges.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        // The clamp keeps the nearest point on the edge itself. The tiny floor avoids 0/0 when two
        // neighbouring vertices coincide.
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Flips the sign for each edge that crosses the horizontal line through p on one side of
        // it. Pairing >= with < counts a vertex shared by two edges once, not twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Unsigned distance; subtracting a half width from it gives a stroke with round ends. A segment of
// zero length acts as a point.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// One shape ready to paint: its distance function in pixels and the box of
// pixels it can touch.
struct Shape {
    // Outlives the MakeShape call that built it, so the lambdas capture by value.
    std::function<float(glm::vec2)> distance;
    // The box limits which pixels are tested and also sets the extent of the paint's gradient.
    glm::vec2 lo, hi;
    Paint paint;
};

// 0 degrees points along +x and 90 along +y, which is down the image, towards the paint's bottom
// colour.
glm::vec2 Dir(float degrees) { return {std::cos(degrees * kPi / 180.0f), std::sin(degrees * kPi / 180.0f)}; }

// Tips and notches alternate, 180 / points degrees apart: 5 points give 10 vertices, 36 degrees
// apart. An angle of -90 puts the first tip at the top.
std::vector<glm::vec2> StarPoints(glm::vec2 c, float r, int points, float angle, float inner) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i)
        v.push_back(c + Dir(angle + 180.0f * static_cast<float>(i) / points) * (i % 2 == 0 ? r : r * inner));
    return v;
}

std::vector<glm::vec2> GearPoints(glm::vec2 c, float r, int teeth, float depth) {
    // Each tooth: a flat top over the outer radius, flanks down to the root.
    std::vector<glm::vec2> v;
    const float step = 360.0f / teeth, root = r * (1.0f - depth);
    for (int i = 0; i < teeth; ++i) {
        const float a = -90.0f + step * i;
        // With 12 teeth the step is 30 degrees: the flat top spans -5.4 to 5.4, the flank drops
        // until 9.6, the root runs to 20.4, and the next tooth's top starts at 24.6.
        v.push_back(c + Dir(a - step * 0.18f) * r);
        v.push_back(c + Dir(a + step * 0.18f) * r);
        v.push_back(c + Dir(a + step * 0.32f) * root);
        v.push_back(c + Dir(a + step * 0.68f) * root);
    }
    return v;
}

// `grow` must cover the stroke's half width plus a pixel for the soft edge, since pixels outside
// the box aren't painted.
void Bounds(const std::vector<glm::vec2>& v, float grow, Shape& s) {
    s.lo = glm::vec2(1e9f);
    s.hi = glm::vec2(-1e9f);
    for (const glm::vec2& p : v) {
        s.lo = glm::min(s.lo, p);
        s.hi = glm::max(s.hi, p);
    }
    s.lo -= glm::vec2(grow);
    s.hi += glm::vec2(grow);
}

// Builds one item; an empty string on success, else what is wrong.
std::string MakeShape(const std::string& name, const std::vector<float>& n, glm::vec2 size, Shape& s) {
    const float H = size.y;
    // Positions are fractions of width and height, but lengths scale with the height alone, which
    // keeps circles round. On a 200 by 100 image, circle(0.5, 0.5, 0.25, ...) has its centre at
    // (100, 50) and a radius of 25. The indices are unchecked, so test the count first.
    auto P = [&](size_t i) { return glm::vec2(n[i] * size.x, n[i + 1] * H); };  // a position
    // Counts numbers only; Raster has already taken the colour off.
    auto need = [&](size_t count) { return n.size() == count; };
    auto arity = [&](const char* expected) { return name + " takes " + expected; };
    if (name == "rect" || name == "rrect") {
        const bool rounded = name == "rrect";
        if (!need(rounded ? 5 : 4))
            return arity(rounded ? "x0, y0, x1, y1, radius and a colour" : "x0, y0, x1, y1 and a colour");
        // Sorting the corners lets the recipe give any two opposite ones.
        const glm::vec2 a = glm::min(P(0), P(2)), b = glm::max(P(0), P(2));
        const glm::vec2 centre = (a + b) * 0.5f, half = (b - a) * 0.5f;
        // Limited to half the shorter side: a 40 by 20 pixel box asking for 15 gets 10, which
        // makes its short ends half circles.
        const float radius = rounded ? std::min(n[4] * H, std::min(half.x, half.y)) : 0.0f;
        s.distance = [centre, half, radius](glm::vec2 p) {
            // The length term measures outside the box, the min term inside. With half (20, 10)
            // and radius 4, the centre gives q = (-16, -6), so 0 - 6 - 4 = -10, the distance to
            // the nearer edge.
            const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
            return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        };
        s.lo = a - glm::vec2(1.0f);
        s.hi = b + glm::vec2(1.0f);
    } else if (name == "circle" || name == "ring") {
        const bool ring = name == "ring";
        if (!need(ring ? 4 : 3))
            return arity(ring ? "cx, cy, r, width and a colour" : "cx, cy, r and a colour");
        const glm::vec2 c = P(0);
        // `w` is half the ring's width, so the band runs from r - w to r + w.
        const float r = n[2] * H, w = ring ? n[3] * H * 0.5f : 0.0f;
        if (ring)
            s.distance = [c, r, w](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - w; };
        else
            s.distance = [c, r](glm::vec2 p) { return glm::length(p - c) - r; };
        s.lo = c - glm::vec2(r + w + 1.0f);
        s.hi = c + glm::vec2(r + w + 1.0f);
    } else if (name == "ellipse") {
        if (!need(4) && !need(5)) return arity("cx, cy, rx, ry, an optional angle and a colour");
        // The floor on the radii keeps the divisions in the distance function finite for a zero
        // radius.
        const glm::vec2 c = P(0), radii = glm::max(glm::vec2(n[2], n[3]) * H, glm::vec2(0.01f));
        const glm::vec2 axis = Dir(n.size() == 5 ? n[4] : 0.0f);
        s.distance = [c, radii, axis](glm::vec2 p) {
            const glm::vec2 d = p - c;
            const glm::vec2 q(glm::dot(d, axis), glm::dot(d, glm::vec2(-axis.y, axis.x)));
            // A close estimate: the scaled distance, corrected by the gradient.
            const float k0 = glm::length(q / radii), k1 = glm::length(q / (radii * radii));
            // At the exact centre k1 is zero, so the smaller radius stands in. With radii (20, 10)
            // and a point 30 along the long axis, 1.5 * 0.5 / 0.075 gives 10.
            return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
        };
        // Uses the larger radius both ways, so the box holds at whatever angle the ellipse is
        // turned.
        const float reach = std::max(radii.x, radii.y) + 1.0f;
        s.lo = c - glm::vec2(reach);
        s.hi = c + glm::vec2(reach);
    } else if (name == "arc") {
        if (!need(6)) return arity("cx, cy, r, width, from, to and a colour");
        const glm::vec2 c = P(0);
        const float r = n[2] * H, w = n[3] * H * 0.5f;
        float from = n[4], to = n[5];
        // Sorted ends mean that 350 to 10 sweeps 340 degrees. To cross zero the short way, write
        // 350 to 370.
        if (to < from) std::swap(from, to);
        const glm::vec2 e0 = c + Dir(from) * r, e1 = c + Dir(to) * r;
        s.distance = [c, r, w, from, to, e0, e1](glm::vec2 p) {
            const glm::vec2 d = p - c;
            // atan2 yields -180 to 180; the loops shift that into the full turn starting at
            // `from`, so one comparison with `to` tells whether p lies within the sweep.
            float a = std::atan2(d.y, d.x) * 180.0f / kPi;
            while (a < from) a += 360.0f;
            while (a >= from + 360.0f) a -= 360.0f;
            if (a <= to) return std::abs(glm::length(d) - r) - w;
            // Beyond the sweep the nearer end point counts, which rounds the arc's ends.
            return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
        };
        s.lo = c - glm::vec2(r + w + 1.0f);
        s.hi = c + glm::vec2(r + w + 1.0f);
    } else if (name == "line") {
        if (!need(5)) return arity("x0, y0, x1, y1, width and a colour");
        const glm::vec2 a = P(0), b = P(2);
        const float w = n[4] * H * 0.5f;
        s.distance = [a, b, w](glm::vec2 p) { return SegmentDistance(p, a, b) - w; };
        Bounds({a, b}, w + 1.0f, s);
    } else if (name == "poly" || name == "figure") {
        const bool figure = name == "figure";
        const size_t first = figure ? 4 : 0;
        // After the figure's four leading numbers there must be whole pairs, three or more: at
        // least 6 numbers for a poly, 10 for a figure.
        if (n.size() < first + 6 || (n.size() - first) % 2 != 0)
            return figure ? arity("cx, cy, size, angle, at least three x, y points and a colour")
                          : arity("at least three x, y points and a colour");
        std::vector<glm::vec2> v;
        for (size_t i = first; i < n.size(); i += 2) {
            if (!figure) {
                v.push_back(P(i));
                continue;
            }
            // A figure's points are offsets, turned by the angle and then scaled by size times the
            // height. With size 0.5, angle 90 and a height of 100, the point (1, 0) lands 50
            // pixels below the centre.
            const glm::vec2 axis = Dir(n[3]), local(n[i], n[i + 1]);
            const glm::vec2 turned(local.x * axis.x - local.y * axis.y, local.x * axis.y + local.y * axis.x);
            v.push_back(P(0) + turned * n[2] * H);
        }
        s.distance = [v](glm::vec2 p) { return PolygonDistance(p, v); };
        Bounds(v, 1.0f, s);
    } else if (name == "star" || name == "gear") {
        const bool star = name == "star";
        if (star ? !(need(5) || need(6)) : !need(5))
            return star ? arity("cx, cy, r, points, angle, an optional inner fraction and a colour")
                        : arity("cx, cy, r, teeth, depth and a colour");
        const int count = static_cast<int>(std::lround(n[3]));
        // The upper limit bounds the cost per pixel, as PolygonDistance visits each edge: 64 teeth
        // already make 256.
        if (count < 3 || count > 64) return name + ": between 3 and 64 " + (star ? "points" : "teeth");
        // The depth clamp leaves a gear's root at no less than a tenth of its outer radius.
        const std::vector<glm::vec2> v =
            star ? StarPoints(P(0), n[2] * H, count, n[4], n.size() == 6 ? n[5] : 0.382f)
                 : GearPoints(P(0), n[2] * H, count, std::clamp(n[4], 0.0f, 0.9f));
        s.distance = [v](glm::vec2 p) { return PolygonDistance(p, v); };
        Bounds(v, 1.0f, s);
    } else if (name == "rays") {
        if (!need(7)) return arity("cx, cy, r0, r1, count, width, angle and a colour");
        const int count = static_cast<int>(std::lround(n[4]));
        if (count < 1 || count > 128) return "rays: between 1 and 128 rays";
        std::vector<std::pair<glm::vec2, glm::vec2>> spokes;
        const glm::vec2 c = P(0);
        for (int i = 0; i < count; ++i) {
            // Spokes are spread evenly over the turn, 45 degrees apart for 8, each running from r0
            // to r1.
            const glm::vec2 d = Dir(n[6] + 360.0f * i / count);
            spokes.push_back({c + d * n[2] * H, c + d * n[3] * H});
        }
        const float w = n[5] * H * 0.5f;
        s.distance = [spokes, w](glm::vec2 p) {
            float d = 1e9f;
            // The minimum over the spokes is their union, so overlapping rays merge into one shape
            // and a translucent colour isn't applied twice.
            for (const auto& [a, b] : spokes) d = std::min(d, SegmentDistance(p, a, b));
            return d - w;
        };
        const float reach = std::max(n[2], n[3]) * H + w + 1.0f;
        s.lo = c - glm::vec2(reach);
        s.hi = c + glm::vec2(reach);
    } else if (name == "crescent") {
        if (!need(6)) return arity("cx, cy, r, dx, dy, r2 and a colour");
        const glm::vec2 c = P(0), cut = c + glm::vec2(n[3], n[4]) * H;
        const float r = n[2] * H, r2 = n[5] * H;
        s.distance = [c, r, cut, r2](glm::vec2 p) {
            // The maximum with the negated second circle subtracts it from the first. The result
            // can't exceed the first circle, so the box ignores the second.
            return std::max(glm::length(p - c) - r, r2 - glm::length(p - cut));
        };
        s.lo = c - glm::vec2(r + 1.0f);
        s.hi = c + glm::vec2(r + 1.0f);
    } else {
        return "unknown shape '" + name + "'";
    }
    return "";
}

}  // namespace

// Takes #rrggbb, with alpha 1, or #rrggbbaa, and leaves `color` alone on failure. "#ff8000"
// becomes about (1, 0.5, 0, 1).
bool ParseHexColor(const std::string& token, glm::vec4& color) {
    if ((token.size() != 7 && token.size() != 9) || token[0] != '#') return false;
    // strtoul would accept a sign, spaces or "0x" and stop quietly at a bad digit, so each
    // character is checked first. The cast matters because isxdigit is undefined for negative
    // values.
    for (size_t i = 1; i < token.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(token[i]))) return false;
    const unsigned long v = std::strtoul(token.c_str() + 1, nullptr, 16);
    if (token.size() == 7)
        color = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
    else
        color = {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                 (v & 255) / 255.0f};
    return true;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool VectorPicture::IsVectorRecipe(const std::string& recipe) { return Trim(recipe).rfind(kPrefix, 0) == 0; }

bool VectorPicture::Raster(const std::string& recipe, int width, int height, std::vector<uint8_t>& rgba,
                           std::string& error) {
    const std::string body = Trim(recipe).substr(std::string(kPrefix).size());
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    std::vector<Shape> shapes;
    size_t start = 0;
    // `index` also counts empty items, so the number in an error matches the place between
    // semicolons. At the last item `end` is the body's size, and `start` moves one past it to end
    // the loop.
    for (int index = 1; start <= body.size(); ++index) {
        const size_t end = std::min(body.find(';', start), body.size());
        const std::string item = Trim(body.substr(start, end - start));
        start = end + 1;
        // Allows a trailing or doubled semicolon.
        if (item.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = "shape " + std::to_string(index) + " '" + item + "': " + what;
            return false;
        };
        const size_t open = item.find('(');
        if (open == std::string::npos || item.back() != ')') return fail("write it as name(arguments)");
        const std::string name = Trim(item.substr(0, open));
        std::vector<std::string> args;
        const std::string inner = item.substr(open + 1, item.size() - open - 2);
        // The <= yields a final empty argument for "()" or a trailing comma, which the colour
        // check below then reports.
        for (size_t a = 0; a <= inner.size();) {
            const size_t comma = std::min(inner.find(',', a), inner.size());
            args.push_back(Trim(inner.substr(a, comma - a)));
            a = comma + 1;
        }
        if (args.empty() || args.back().empty()) return fail("the last argument must be a colour");
        Shape shape;
        if (!ParsePaint(args.back(), shape.paint))
            return fail("cannot read the colour '" + args.back() + "'");
        std::vector<float> numbers;
        for (size_t a = 0; a + 1 < args.size(); ++a) {
            float v = 0.0f;
            if (!ParseNumber(args[a], v)) return fail("cannot read the number '" + args[a] + "'");
            numbers.push_back(v);
        }
        if (const std::string problem = MakeShape(name, numbers, size, shape); !problem.empty())
            return fail(problem);
        shapes.push_back(std::move(shape));
    }
    if (shapes.empty()) {
        error = "no shapes to draw";
        return false;
    }

    // Straight, not premultiplied, alpha, starting fully transparent. Neither dimension may be
    // negative, and the cast comes first so the product isn't computed in int.
    std::vector<glm::vec4> canvas(static_cast<size_t>(width) * height, glm::vec4(0.0f));
    for (const Shape& s : shapes) {
        // Clipping the box to the image keeps the canvas index in range; a shape wholly outside
        // gets an empty loop.
        const int x0 = std::max(0, static_cast<int>(std::floor(s.lo.x))),
                  x1 = std::min(width, static_cast<int>(std::ceil(s.hi.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(s.lo.y))),
                  y1 = std::min(height, static_cast<int>(std::ceil(s.hi.y)));
        // Taken from the unclipped box, so a shape cut off by the image's edge keeps its gradient.
        // The floor of 1 avoids dividing by zero.
        const float span = std::max(s.hi.y - s.lo.y, 1.0f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                // Sampled at the pixel's centre: a distance of 0 gives half coverage, half a pixel
                // inside gives full, half a pixel outside none.
                const float coverage = std::clamp(0.5f - s.distance(p), 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                glm::vec4& dst = canvas[static_cast<size_t>(y) * width + x];
                if (s.paint.clear) {
                    // Erasing lowers alpha and keeps the colour. It affects what is painted so
                    // far; later shapes can fill the hole again.
                    dst.a *= 1.0f - coverage;
                    continue;
                }
                const glm::vec4 src =
                    glm::mix(s.paint.top, s.paint.bottom, std::clamp((p.y - s.lo.y) / span, 0.0f, 1.0f));
                const float a = src.a * coverage;
                const float out = a + dst.a * (1.0f - a);
                // Source-over for straight alpha, hence the division by the resulting alpha,
                // skipped at zero. Half-opaque white over half-opaque black gives alpha 0.75 and a
                // grey of 0.5 / 0.75, about 0.67.
                if (out > 0.0f)
                    dst = glm::vec4((glm::vec3(src) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / out, out);
            }
    }
    // Replaces the previous contents, four bytes per pixel, row by row from y = 0. Adding 0.5
    // below rounds to the nearest byte: 0.5 becomes 128.
    rgba.resize(canvas.size() * 4);
    for (size_t i = 0; i < canvas.size(); ++i)
        for (int k = 0; k < 4; ++k)
            rgba[i * 4 + k] = static_cast<uint8_t>(std::clamp(canvas[i][k], 0.0f, 1.0f) * 255.0f + 0.5f);
    return true;
}

}  // namespace Engine
