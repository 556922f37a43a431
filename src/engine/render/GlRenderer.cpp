#include "engine/render/GlRenderer.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Engine {

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->_scene.Init(error)) return nullptr;
    return renderer;
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(World& world, glm::ivec2 size) {
    _stats = {};
    _size = size;
    const double start = _clock.Now();
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    Camera* camera = Camera::main();
    const glm::vec4 clear = camera ? camera->backgroundColor : glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        _queue.Build(world, *camera, static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1)));
        _stats.culled = _queue.culledCount();
        _scene.Draw(_queue, _stats);
    }
    const double sceneEnd = _clock.Now();
    _stats.sceneMilliseconds = (sceneEnd - start) * 1000.0;
}

bool GlRenderer::ReadPixels(PixelImage& out) {
    if (_size.x <= 0 || _size.y <= 0) return false;
    out.width = _size.x;
    out.height = _size.y;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(out.width) * out.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::copy_n(bottomUp.data() + (out.height - 1 - y) * row, row, out.rgba.data() + y * row);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
    return true;
}

}  // namespace Engine
