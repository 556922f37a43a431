#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

// The shapes every scene is built from. Each fits the unit cube centred on
// the origin (a cube of side 1, a sphere of diameter 1, a capsule 1 tall and
// 0.5 wide, ...); a transform's scale makes the real size.
enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Wedge, Torus };

// A simple morph the renderer can blend in by weight (0..100), applied per
// vertex relative to the unit cube: the base shape is weight 0, the target
// weight 100.
enum class MorphTarget {
    None,
    Squash,   // half as tall, wider
    Stretch,  // taller, narrower
    Flatten,  // a flat wide sheet (a glider's spread shape)
};

// Triangle geometry on the CPU: positions, normals, indices (counter-clockwise
// front faces), plus an optional morph target stored as per-vertex deltas.
class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
    std::vector<glm::vec3> morphPositionDeltas;  // empty, or one per vertex
    std::vector<glm::vec3> morphNormalDeltas;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool HasMorph() const { return !morphPositionDeltas.empty(); }
    // Whether every triangle's corners share one normal (a box, a wedge: flat
    // faces), so its lighting is the same over each face. A morph target
    // bends the normals, so a mesh with one is not.
    bool IsFaceted() const;
    // The box around the base vertices, worked out when first asked for and
    // kept (RecalculateBounds works it out again).
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
    // A sphere around every vertex of the base and the morph target, for
    // culling, and the box above. Call after editing the vertices of a
    // hand-built mesh; a radius of 0 means "unknown" and the mesh is never culled.
    void RecalculateBounds();
    glm::vec3 boundsCentre{0.0f};
    float boundsRadius = 0.0f;

    // Coarser builds of the same shape, finest first, for drawing it small:
    // each with the farthest its surface strays from the shape, in this
    // mesh's units. The renderer draws the coarsest whose stray stays under
    // a fraction of a pixel on the screen, so the picture is the same with
    // fewer triangles. Primitives and lofts have them; meshes built by hand
    // none.
    struct Lod {
        float error = 0.0f;
        std::shared_ptr<const Mesh> mesh;
    };
    std::vector<Lod> lods;

    // The shared, built-once mesh of a primitive.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // The primitive with a morph target; built once per pair and shared.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type, MorphTarget morph);
    // A fresh copy of the primitive's geometry, for meshes built by hand.
    static Mesh Build(PrimitiveType type);
    // Fills the morph deltas of `mesh` so weight 100 reaches `target`.
    static void AddMorph(Mesh& mesh, MorphTarget target);
    // A smooth tube through `points` (x, y, z, radius), curved between them
    // and rounded off at both ends: a tapered or lofted limb, a trunk, a
    // neck, a tail. At least two points with radii above 0.
    static Mesh Loft(const std::vector<glm::vec4>& points, int sides = 14);
    // The mesh seen in a mirror across x (its coarser builds too).
    Mesh MirroredX() const;

private:
    // A primitive at a detail of 0 (finest) to 3.
    static Mesh BuildDetailed(PrimitiveType type, int detail);
    // A loft of `sides` around, `steps` rings a span and `caps` rings at each end.
    static Mesh LoftDetailed(const std::vector<glm::vec4>& points, int sides, int steps, int caps);
    // The box of `positions` as they were when it was worked out.
    struct Box {
        const glm::vec3* data = nullptr;
        size_t count = 0;
        glm::vec3 min{0.0f}, max{0.0f};
    };
    const Box& BaseBox() const;
    mutable Box _box;
};

const char* PrimitiveName(PrimitiveType type);

}  // namespace Engine
