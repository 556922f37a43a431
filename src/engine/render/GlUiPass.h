#pragma once

#include <string>

#include "engine/render/GlShader.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

class Font;

// Draws a UiDrawList over the scene: one shader that reads the picture atlas
// and the font atlas, blending in list order, one call per clip rectangle.
// Owns the GPU copies of both atlases.
class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(std::string& error);
    // Copies pictures and glyphs made since the last frame to the GPU.
    void UploadAtlases(Font* font);
    // `origin`: where the game's frame starts in the window, for clip rectangles.
    void Draw(const UiDrawList& list, glm::ivec2 screen, RenderStats& stats, glm::ivec2 origin = {0, 0});
    GLuint pictureTexture() const { return _pictures; }

private:
    GlShader _shader;
    GLuint _vao = 0, _vertices = 0, _indices = 0;
    GLuint _pictures = 0, _glyphs = 0;
    int _picturesGeneration = -1;  // the picture atlas generation the texture holds
};

}  // namespace Engine
