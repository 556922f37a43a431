#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/internal/GlShader.h"
#include "engine/render/internal/RenderQueue.h"

namespace Engine {

// Draws a RenderQueue with OpenGL: one instanced call per batch of solid
// meshes, then blob shadows, see-through meshes and particles, through a lit
// shader with a directional light, ambient and distance fog. The shader is
// built once per kind of draw (mode, look, surface pattern, water), so each
// pixel runs only its own branch: the software rasteriser runs every branch
// of a shader for every pixel, whichever one it takes.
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
        bool faceted = false;  // Mesh::IsFaceted
    };
    GlMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    // One draw call of the frame: `count` instances of a mesh through a
    // shader build, from `first` in the frame's instance buffer.
    struct QueuedDraw {
        int variant = 0;
        const Mesh* mesh = nullptr;
        size_t first = 0, count = 0;
        float distance = 0.0f;  // of its nearest instance from the camera
    };
    void Add(int variant, const std::shared_ptr<const Mesh>& mesh, const DrawInstance* instances,
             size_t count, float distance = 0.0f);
    // Queues a batch of lit meshes, one draw per run of instances that take
    // the same shader; `keepOrder` (see-through meshes) keeps their order,
    // else they are grouped first.
    void AddLit(const DrawBatch& batch, bool keepOrder);
    void DrawRange(size_t first, size_t end, RenderStats& stats);
    // Makes the shader of `variant` current with this pass's uniforms; false
    // when it does not build (said once).
    bool Select(int variant);
    GlShader* Variant(int variant, std::string& error);

    struct Built {
        std::unique_ptr<GlShader> shader;  // null: it did not build
        int pass = 0;                      // the pass whose uniforms it holds
    };
    std::unordered_map<int, Built> _variants;
    int _pass = 0;
    int _current = -1;
    SceneView _view;
    glm::mat4 _viewProjection{1.0f};
    GLuint _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    std::unordered_map<const Mesh*, GlMesh> _meshes;
    std::vector<DrawInstance> _scratch;
    std::vector<DrawInstance> _instances;  // the frame's, in the order of its draws
    std::vector<QueuedDraw> _draws;
    std::shared_ptr<const Mesh> _plane, _quad;
};

}  // namespace Engine
