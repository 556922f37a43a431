#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Draws the simple pictures the UI generates at start-up instead of loading
// files. A recipe is a shape with arguments in brackets:
//   box                      a filled rectangle
//   rounded(R)               a rectangle with corners of radius R pixels
//   circle                   a disc filling the picture
//   ring(W)                  a circle outline W pixels wide
//   hstripes(#rrggbb, ...)   bands from top to bottom (a flag)
//   vstripes(#rrggbb, ...)   bands from left to right
//   gradient(#top, #bottom)  a vertical blend
// Stripes and gradients take "r=R" for rounded corners. Shapes without
// colours are white, for the image colour to tint. Edges are anti-aliased.
// A recipe starting "shapes:" is a list of vector shapes (VectorPicture):
// icons, flags and emblems.
class PictureGenerator {
public:
    // Fills `rgba` (width x height, top row first, straight alpha); false
    // with `error` naming the recipe and what is wrong.
    static bool Raster(const std::string& recipe, int width, int height, std::vector<uint8_t>& rgba,
                       std::string& error);
};

}  // namespace Engine
