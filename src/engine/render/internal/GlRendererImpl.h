#pragma once

#include "engine/core/Time.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/internal/GlScenePass.h"
#include "engine/render/internal/GlUiPass.h"
#include "engine/render/internal/RenderQueue.h"
#include "engine/render/internal/UiDrawList.h"
#include "engine/render/internal/UiPainter.h"

namespace Engine {

// What GlRenderer::Create makes: the UI painted on the CPU, the scene pass,
// the UI pass, and the framebuffer that renders pictures of objects into the
// picture atlas.
class GlRendererImpl final : public GlRenderer {
public:
    GlRendererImpl() = default;
    ~GlRendererImpl() override;
    bool Init(std::string& error);

    void Render(World& world, glm::ivec2 size) override;
    void SetFrame(glm::ivec2 origin, glm::ivec2 windowSize) override;
    bool ReadPixels(PixelImage& out) override;
    bool RenderToAtlas(const glm::ivec4& cell, const Camera& camera, const std::vector<GameObject*>& roots,
                       const std::optional<glm::vec4>& fill) override;

private:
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
