#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/internal/GlShader.h"
#include "engine/render/internal/UiDrawList.h"

namespace Engine {

class Font;

// Draws a UiDrawList over the scene, blending in list order, one call per
// run of quads with the same clip rectangle and fill. The shader is built
// once per fill (picture, text, pie, wipe, flash; masked by a wipe or not),
// so each pixel runs only its own branch (the software rasteriser runs every
// branch for every pixel). Owns the GPU copies of both atlases.
class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(std::string& error);
    // Copies pictures and glyphs made since the last frame to the GPU.
    void UploadAtlases(Font* font);
    // Marks the screen rectangles (min x, min y, max x, max y) as nearest in
    // the depth buffer, so the scene drawn next skips the pixels that
    // opaque UI will cover.
    void MaskDepth(const std::vector<glm::vec4>& rects, glm::ivec2 screen);
    // `origin`: where the game's frame starts in the window, for clip rectangles.
    void Draw(const UiDrawList& list, glm::ivec2 screen, RenderStats& stats, glm::ivec2 origin = {0, 0});
    GLuint pictureTexture() const { return _pictures; }
    // The draw a quad goes in: its shader build and whether it blends.
    static int DrawKey(const UiVertex* quad);

private:
    // The build for a fill (UiFill, + 8 when masked by a wipe); null when it
    // does not build (`error` says why the first time).
    GlShader* Variant(int variant, std::string& error);

    std::unordered_map<int, std::unique_ptr<GlShader>> _variants;
    GlShader _depthMask;
    GLuint _vao = 0, _vertices = 0, _indices = 0;
    GLuint _pictures = 0, _glyphs = 0;
    GLuint _clearFramebuffer = 0;  // clears the picture atlas
    int _glyphsHeight = 0;         // the font atlas's height the glyph texture has
    glm::ivec2 _picturesSize{0};   // the picture atlas's size the picture texture has
    int _picturesGeneration = -1;  // the picture atlas generation the texture holds
};

}  // namespace Engine
