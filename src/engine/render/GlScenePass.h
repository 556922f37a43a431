#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlShader.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Draws a RenderQueue with OpenGL: one instanced call per batch of solid
// meshes, then blob shadows, see-through meshes and particles, all through
// one lit shader with a directional light, ambient and distance fog.
class GlScenePass {
public:
    GlScenePass() = default;
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    bool Init(std::string& error);
    // `flipY` draws upside down, for pictures rendered into the atlas
    // (whose rows run from the top).
    void Draw(const RenderQueue& queue, RenderStats& stats, bool flipY = false);

private:
    struct GlMesh {
        std::weak_ptr<const Mesh> source;  // to notice a mesh freed and replaced at the same address
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    GlMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void DrawInstances(const Mesh& mesh, const DrawInstance* instances, size_t count, RenderStats& stats);

    GlShader _shader;
    GLuint _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    std::unordered_map<const Mesh*, GlMesh> _meshes;
    std::vector<DrawInstance> _scratch;
    std::shared_ptr<const Mesh> _plane, _quad;
};

}  // namespace Engine
