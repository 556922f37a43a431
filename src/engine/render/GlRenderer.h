#pragma once

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/GlScenePass.h"
#include "engine/render/internal/GlUiPass.h"
#include "engine/render/internal/RenderQueue.h"
#include "engine/render/internal/UiDrawList.h"
#include "engine/render/internal/UiPainter.h"

namespace Engine {

// The renderer of the window: the scene through the main camera, then the UI.
// Needs a current OpenGL 3.3 core (or ES 3.0) context.
class GlRenderer final : public Renderer {
public:
    // nullptr, with `error` naming what failed, when the context cannot run
    // the shaders.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;

    void Render(World& world, glm::ivec2 size) override;
    // Draws the game into a frame of the window that starts at `origin`
    // (pixels from the lower left) and paints the rest of the window's
    // `windowSize` black: the letterbox around a portrait game.
    void SetFrame(glm::ivec2 origin, glm::ivec2 windowSize);
    bool ReadPixels(PixelImage& out) override;
    bool RenderToAtlas(const glm::ivec4& cell, const Camera& camera,
                       const std::vector<GameObject*>& roots) override;

private:
    GlRenderer() = default;
    void AddOverlay(glm::ivec2 size);

    SystemClock _clock;  // measures how long drawing takes, for the stats
    GlScenePass _scene;
    GlUiPass _uiPass;
    RenderQueue _queue;
    UiDrawList _ui;
    UiPainter _painter;
    GLuint _atlasFramebuffer = 0, _atlasColor = 0, _atlasDepth = 0;
    glm::ivec2 _atlasFrameSize{0};  // the pictures of objects are drawn at most this large
    glm::ivec2 _size{0};
    glm::ivec2 _origin{0};
    glm::ivec2 _windowSize{0};
};

}  // namespace Engine
