#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace Engine {

class Camera;
class GameObject;
class World;

// One mesh drawn at one place: what the GPU receives per instance.
struct DrawInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    // x: wave height (m; the outline width in the outline pass), y: morph
    // weight 0..1, z: 0 lit, 1 unlit, 2 cel-shaded, w: surface pattern
    glm::vec4 params{0.0f};
};

// Instances of the same mesh drawn with one call.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    std::vector<DrawInstance> instances;
};

// A soft dark disc laid on the ground under an object.
struct ShadowDecal {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float radius = 0.5f;
    float alpha = 0.5f;
};

// A camera-facing square of a particle effect.
struct ParticleSprite {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

// Camera, light and fog of one drawing of the scene.
struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.4f};
    glm::vec3 fogColor{0.5f};
    glm::vec2 fogRange{1e6f, 2e6f};  // start and end distance; far away when fog is off
    float time = 0.0f;               // seconds, drives moving water
};

// What a camera sees, sorted for drawing: solid meshes batched per mesh,
// see-through ones back to front (batched only where consecutive), blob
// shadows and particles. Built on the CPU, so it is the same with or without
// a GPU, and the GL renderer only uploads it.
class RenderQueue {
public:
    // Everything active in the world that the camera's frustum touches.
    // With the viewport's height in pixels, each mesh is drawn at the
    // coarsest of its builds (Mesh::lods) that strays less than kLodPixels
    // on the screen; without, at its finest.
    // Screen rectangles that opaque UI covers (pixels from the bottom left:
    // min x, min y, max x, max y; the depth mask keeps every scene pixel
    // under them): a mesh wholly under one is left out.
    void Build(World& world, const Camera& camera, float aspect, float viewportHeight = 0.0f,
               const std::vector<glm::vec4>& covered = {});
    static constexpr float kLodPixels = 0.5f;
    // The ink outline's hull shows only at its outer edge, a line about a
    // pixel wide, so its build may stray twice as far: the outline pass costs
    // the software rasteriser as many triangles as the meshes themselves.
    static constexpr float kOutlineLodPixels = 1.0f;
    // Only the given objects and their children (for pictures in an atlas).
    void Build(const std::vector<GameObject*>& roots, const Camera& camera, float aspect);

    const SceneView& view() const { return _view; }
    const std::vector<DrawBatch>& opaque() const { return _opaque; }
    const std::vector<DrawBatch>& transparent() const { return _transparent; }
    // The solid meshes drawn with an ink outline ("_Outline"), per mesh.
    const std::vector<DrawBatch>& outlines() const { return _outlines; }
    const std::vector<ShadowDecal>& shadows() const { return _shadows; }
    const std::vector<ParticleSprite>& particles() const { return _particles; }
    int culledCount() const { return _culled; }
    int instanceCount() const;

private:
    struct SortedInstance {
        float distance;
        std::shared_ptr<const Mesh> mesh;
        DrawInstance instance;
    };
    void Begin(const Camera& camera, float aspect, float viewportHeight);
    const std::shared_ptr<const Mesh>& LevelOfDetail(const std::shared_ptr<const Mesh>& mesh, float distance,
                                                     float scale, float strayPixels) const;
    void AddRenderers(const std::vector<class MeshRenderer*>& renderers,
                      const std::vector<glm::vec4>& covered = {});
    // True when the sphere lies wholly under one of the screen rectangles,
    // in front of the near plane.
    bool IsCovered(const glm::vec3& centre, float radius, const std::vector<glm::vec4>& covered) const;
    void Finish();

    SceneView _view;
    glm::vec4 _planes[6];
    float _fogCullDistance = 0.0f;  // beyond it a mesh is all fog on a fog-coloured sky
    float _pixelsPerUnit = 0.0f;
    glm::vec2 _viewportSize{0.0f};  // pixels; 0 when not known
    bool _perspective = true;
    std::vector<DrawBatch> _opaque;
    std::vector<DrawBatch> _transparent;
    std::vector<DrawBatch> _outlines;
    std::vector<ShadowDecal> _shadows;
    std::vector<ParticleSprite> _particles;
    std::vector<SortedInstance> _sorted;
    std::unordered_map<const Mesh*, size_t> _opaqueIndex;
    std::unordered_map<const Mesh*, size_t> _outlineIndex;
    int _culled = 0;
};

}  // namespace Engine
