#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

// "#rrggbb" or "#rrggbbaa" into `color` (0..1 each); false, leaving
// `color` as it was, for anything else.
bool ParseHexColor(const std::string& token, glm::vec4& color);

// Pictures drawn from a list of vector shapes, painted in order over a
// transparent picture, anti-aliased at whatever size they are made: icons,
// flags and emblems. The recipe is "shapes:" followed by items separated by
// ';'. Positions are fractions of the picture's width (x) and height (y, from
// the top); radii, widths and sizes are fractions of its height, so circles
// stay round on a wide picture. Angles are degrees, clockwise from the right.
//   rect(x0, y0, x1, y1, C)                   a box between two corners
//   rrect(x0, y0, x1, y1, radius, C)          a box with rounded corners
//   circle(cx, cy, r, C)                      a disc
//   ellipse(cx, cy, rx, ry[, angle], C)       an ellipse, turned by angle
//   ring(cx, cy, r, width, C)                 a circle outline centred on r
//   arc(cx, cy, r, width, from, to, C)        part of a ring, with round ends
//   line(x0, y0, x1, y1, width, C)            a stroke with round ends
//   poly(x, y, x, y, ..., C)                  a polygon (even-odd filling)
//   figure(cx, cy, size, angle, x, y, ..., C) a polygon in its own square
//                                             frame (-1..1 each way, y down),
//                                             scaled by size and turned
//   star(cx, cy, r, points, angle[, inner], C) a star; its first point at
//                                             angle (-90: up); inner radius
//                                             as a fraction of r
//   gear(cx, cy, r, teeth, depth, C)          a toothed wheel; depth of the
//                                             teeth as a fraction of r
//   rays(cx, cy, r0, r1, count, width, angle, C) spokes from r0 out to r1
//   crescent(cx, cy, r, dx, dy, r2, C)        a disc less a disc of r2 moved
//                                             by (dx, dy)
// C is a colour "#rrggbb" or "#rrggbbaa", a vertical blend "#top:#bottom"
// across the shape, or "clear", which cuts the shape out of what is below.
class VectorPicture {
public:
    static bool IsVectorRecipe(const std::string& recipe);
    // Fills `rgba` (width x height, top row first, straight alpha); false with
    // `error` naming the item and what is wrong with it.
    static bool Raster(const std::string& recipe, int width, int height, std::vector<uint8_t>& rgba,
                       std::string& error);
};

}  // namespace Engine
