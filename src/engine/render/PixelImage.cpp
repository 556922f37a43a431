/*
 * Looks up single pixels of a read-back frame and writes a whole frame out as a PNG.
 */
#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace Engine {

glm::u8vec4 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePng(const PixelImage& image, const std::string& path) {
    // A buffer longer than needed passes, a shorter one does not: the PNG writer reads height rows
    // of width * 4 bytes without knowing the buffer's length.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Screenshot '" + path + "': no picture to write");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("Screenshot '" + path + "': cannot write the file");
        return false;
    }
    return true;
}

}  // namespace Engine
