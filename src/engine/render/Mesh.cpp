/*
 * Generates indexed triangle meshes in code: unit primitives, and lofted tubes swept along a curve
 * of points with radii. A small builder appends vertices and triangles, the shape functions drive
 * it, and RecalculateBounds closes each build, as culling data must follow the final vertices.
 * Round shapes and lofts also get coarser builds in `lods`, each stored with an estimate of how
 * far it strays from the true surface. Mesh::Primitive adds optional morph deltas and keeps the
 * results in a process-wide cache behind a mutex, so equal requests share one mesh.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {

constexpr float kPi = glm::pi<float>();

// Appends to a mesh it refers to but does not own, so the mesh has to outlive it. Positions and
// normals grow together, which keeps one index valid for both lists.
struct Builder {
    Mesh& mesh;

    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // A flat quad a-b-c-d (counter-clockwise seen from the front).
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        // The corner order decides the facing: for (-h, -h, h), (h, -h, h), (h, h, h) the edges
        // (1, 0, 0) and (1, 1, 0) give the normal (0, 0, 1). The first three corners must not lie
        // on one line, or there is no direction to normalise.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // Each face gets four vertices of its own, since sharing corners with a neighbour would
        // force one normal on both and round off the edge.
        const uint32_t i = Vertex(a, n), j = Vertex(b, n), k = Vertex(c, n), l = Vertex(d, n);
        Triangle(i, j, k);
        Triangle(i, k, l);
    }
    void FlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // C++ leaves open which argument is evaluated first, but each call returns the index of
        // the vertex it stored, so the triangle keeps its winding either way.
        Triangle(Vertex(a, n), Vertex(b, n), Vertex(c, n));
    }
    // Joins two rings of `segments + 1` vertices each (the seam repeated).
    void Strip(uint32_t ringA, uint32_t ringB, int segments) {
        // With rings starting at 0 and 19, the first step gives the triangles 0, 1, 20 and 0, 20,
        // 19. For circles running from +x towards +z, ringA has to be the upper one for the faces
        // to look outwards.
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = ringA + i, b = ringA + i + 1, c = ringB + i + 1, d = ringB + i;
            Triangle(a, b, c);
            Triangle(a, c, d);
        }
    }
    // A disc facing +y (up) or -y at height y.
    void Disc(float y, float radius, int segments, bool up) {
        const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
        const uint32_t centre = Vertex({0, y, 0}, n);
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * i / segments;
            Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
        }
        for (int i = 0; i < segments; ++i) {
            // Angles running from +x to +z go clockwise seen from above, so the upward disc swaps
            // its rim vertices to stay counter-clockwise from its front.
            if (up)
                Triangle(centre, first + i + 1, first + i);
            else
                Triangle(centre, first + i, first + i + 1);
        }
    }
};

// Six faces with their own corners make 24 vertices and 36 indices, in a box of side 1 around the
// origin.
void BuildCube(Builder& b) {
    const float h = 0.5f;
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
    b.Quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
    b.Quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
    b.Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
    b.Quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
}

// A ramp rising along +z: full height at the far end, zero at the near end.
void BuildWedge(Builder& b) {
    const float h = 0.5f;
    b.Quad({-h, -h, -h}, {-h, -h, h}, {h, -h, h}, {h, -h, -h});  // bottom
    b.Quad({-h, -h, h}, {-h, h, h}, {h, h, h}, {h, -h, h});      // back wall at +z
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h});    // slope
    b.FlatTriangle({h, -h, -h}, {h, -h, h}, {h, h, h});          // +x side
    b.FlatTriangle({-h, -h, h}, {-h, -h, -h}, {-h, h, h});       // -x side
}

// Stacks rings of vertices from the top pole to the bottom one. Each ring repeats its first vertex
// at the end, so 12 rings and 18 segments store 13 * 19 = 247 vertices. At the poles a whole ring
// falls on one point, which leaves one triangle of each pair there without area.
void BuildSphere(Builder& b, float radius, int rings, int segments) {
    const uint32_t first = static_cast<uint32_t>(b.mesh.positions.size());
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * s / segments;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            b.Vertex(n * radius, n);
        }
    }
    for (int r = 0; r < rings; ++r)
        b.Strip(first + r * (segments + 1), first + (r + 1) * (segments + 1), segments);
}

// Builds a tube of height 1 with closed ends; a top radius of 0 makes it a cone.
void BuildCylinder(Builder& b, float bottomRadius, float topRadius, int segments) {
    const float h = 0.5f;
    // A cone from radius 0.5 to 0 has a slope of 0.5, so its normal at angle 0 is (1, 0.5, 0)
    // before normalising, at a right angle to the side's direction (-0.5, 1, 0). With equal radii
    // the slope is 0 and the normals are level.
    const float slope = (bottomRadius - topRadius);  // rise of the normal per unit height
    const uint32_t bottom = static_cast<uint32_t>(b.mesh.positions.size());
    for (int ring = 0; ring < 2; ++ring) {
        const float y = ring == 0 ? -h : h;
        const float r = ring == 0 ? bottomRadius : topRadius;
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * s / segments;
            const glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
            b.Vertex({r * std::cos(a), y, r * std::sin(a)}, n);
        }
    }
    // The upper ring was stored second but is passed first, so that the sides face outwards.
    b.Strip(bottom + segments + 1, bottom, segments);
    b.Disc(-h, bottomRadius, segments, false);
    // A cone's sides already meet at the tip, so it needs no lid.
    if (topRadius > 0.0f) b.Disc(h, topRadius, segments, true);
}

// A capsule 1 tall and 0.5 wide: two hemispheres joined by a short tube.
void BuildCapsule(Builder& b, int rings, int segments) {
    const float r = 0.25f, half = 0.5f - r;
    const uint32_t first = static_cast<uint32_t>(b.mesh.positions.size());
    // Should be at least 1, as it divides the angle below. An odd `rings` would lose one in the
    // halving; the counts in kRings are even.
    const int half_rings = rings / 2;
    int rows = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k <= half_rings; ++k) {
            // The first pass runs from the pole to the equator and the second from the equator to
            // the other pole: with 4 rings, 0, 45, 90 and then 90, 135, 180 degrees. The equator
            // is stored twice, at y = 0.25 and y = -0.25, and the strip between those two rows is
            // the straight tube.
            const float phi = kPi * 0.5f * (pass == 0 ? k : half_rings + k) / half_rings;
            const float yOffset = pass == 0 ? half : -half;
            for (int s = 0; s <= segments; ++s) {
                const float theta = 2.0f * kPi * s / segments;
                const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                                  std::sin(phi) * std::sin(theta));
                b.Vertex(n * r + glm::vec3(0, yOffset, 0), n);
            }
            ++rows;
        }
    }
    for (int row = 0; row + 1 < rows; ++row)
        b.Strip(first + row * (segments + 1), first + (row + 1) * (segments + 1), segments);
}

// Here `rings` counts steps around the large circle and `segments` steps around the tube. The
// centre line has a radius of 0.35, so the outermost points lie at 0.5.
void BuildTorus(Builder& b, int rings, int segments) {
    // Outer diameter 1, tube radius 0.15, lying in the xz plane.
    const float tube = 0.15f, major = 0.5f - tube;
    const uint32_t first = static_cast<uint32_t>(b.mesh.positions.size());
    for (int i = 0; i <= rings; ++i) {
        const float u = 2.0f * kPi * i / rings;
        const glm::vec3 centre(major * std::cos(u), 0, major * std::sin(u));
        for (int j = 0; j <= segments; ++j) {
            const float v = 2.0f * kPi * j / segments;
            const glm::vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            b.Vertex(centre + n * tube, n);
        }
    }
    for (int i = 0; i < rings; ++i)
        b.Strip(first + i * (segments + 1), first + (i + 1) * (segments + 1), segments);
}

// Gives a point's place in the fully morphed shape, as a plain scale about the origin. MorphNormal
// depends on that: it feeds in (1, 1, 1) to read the three factors back, so a target that is not a
// per-axis scale would break the normals.
glm::vec3 MorphPoint(MorphTarget target, const glm::vec3& p) {
    switch (target) {
        case MorphTarget::Squash:
            return {p.x * 1.3f, p.y * 0.5f, p.z * 1.3f};
        case MorphTarget::Stretch:
            return {p.x * 0.8f, p.y * 1.5f, p.z * 0.8f};
        case MorphTarget::Flatten:
            return {p.x * 1.8f, p.y * 0.25f, p.z * 1.2f};
        case MorphTarget::None:
            break;
    }
    return p;
}

glm::vec3 MorphNormal(MorphTarget target, const glm::vec3& n) {
    // Normals transform by the inverse transpose of the (diagonal) scale.
    const glm::vec3 s = MorphPoint(target, glm::vec3(1.0f));
    // Squash has the factors (1.3, 0.5, 1.3), so a normal of (0.71, 0.71, 0) becomes about (0.36,
    // 0.93, 0): the flattened surface looks more upwards.
    return glm::normalize(n / s);
}

}  // namespace

// Measures the unmorphed vertices and remembers the result together with the list's address and
// length. A copied mesh has a list at another address, so it is measured afresh. Edits in place
// change neither key, and RecalculateBounds has to follow them.
const Mesh::Box& Mesh::BaseBox() const {
    // A vertex list that was replaced or resized is measured again.
    if (_box.data == positions.data() && _box.count == positions.size()) return _box;
    _box = {positions.data(), positions.size(), glm::vec3(0.0f), glm::vec3(0.0f)};
    // Starting at a real vertex keeps the origin out of the box: points with x from 2 to 3 give a
    // minimum of 2, not 0. An empty mesh keeps the zero box.
    if (!positions.empty()) _box.min = _box.max = positions.front();
    for (const auto& p : positions) {
        _box.min = glm::min(_box.min, p);
        _box.max = glm::max(_box.max, p);
    }
    return _box;
}

glm::vec3 Mesh::boundsMin() const { return BaseBox().min; }

glm::vec3 Mesh::boundsMax() const { return BaseBox().max; }

// Tells whether each triangle has one normal shared by its three corners. The comparison is exact,
// which works for flat faces from the builder because it stores the same vector at each corner.
// Morphed meshes and indices out of range give false.
bool Mesh::IsFaceted() const {
    if (HasMorph() || normals.size() != positions.size()) return false;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (std::max({indices[i], indices[i + 1], indices[i + 2]}) >= normals.size()) return false;
        const glm::vec3& n = normals[indices[i]];
        if (normals[indices[i + 1]] != n || normals[indices[i + 2]] != n) return false;
    }
    return true;
}

// Must run after any change to positions or deltas. The box covers both the base and the fully
// morphed shape, and so also the weights from 0 to 1, since a vertex moves on a straight line
// between the two. A unit cube with Squash spans 1.3 by 1 by 1.3, which gives a radius of about
// 1.05.
void Mesh::RecalculateBounds() {
    // Forgets the remembered box, so that vertices edited in place are measured again.
    _box = {};
    glm::vec3 lo = boundsMin(), hi = boundsMax();
    for (size_t i = 0; i < morphPositionDeltas.size() && i < positions.size(); ++i) {
        lo = glm::min(lo, positions[i] + morphPositionDeltas[i]);
        hi = glm::max(hi, positions[i] + morphPositionDeltas[i]);
    }
    boundsCentre = (lo + hi) * 0.5f;
    boundsRadius = glm::length(hi - lo) * 0.5f;
}

namespace {

// Builds of the round primitives from fine (0, what Mesh::Build makes) to
// coarse: segments around (a circle of 18 at the finest), rings up and down.
constexpr int kDetails = 4;
constexpr int kSegments[kDetails] = {18, 12, 9, 6};
// Kept even because BuildCapsule gives half of them to each end.
constexpr int kRings[kDetails] = {12, 8, 6, 4};
constexpr int kTorusRings[kDetails] = {24, 16, 12, 8};
constexpr int kTorusSegments[kDetails] = {10, 7, 5, 4};

// How far the chords of a circle of `radius` cut in `segments` stray from it.
float ChordError(float radius, int segments) { return radius * (1.0f - std::cos(kPi / segments)); }

// Names the shapes whose build depends on `detail`. The others would come out the same at each
// level, so Primitive gives them no coarser builds.
bool IsRound(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Cylinder || type == PrimitiveType::Cone ||
           type == PrimitiveType::Capsule || type == PrimitiveType::Torus;
}

// The farthest a build of `detail` strays from the round shape: the chords
// around, plus those up and down where it curves that way too (the middle of
// a patch sags by both).
float PrimitiveError(PrimitiveType type, int detail) {
    // Sphere at detail 1, with 12 segments and 8 rings: about 0.0170 from the chords around plus
    // 0.0096 from those up and down, together 0.027 in mesh units.
    switch (type) {
        case PrimitiveType::Torus:
            // The large circle is measured at the outer rim, where its radius and so its error are
            // greatest.
            return ChordError(0.5f, kTorusRings[detail]) + ChordError(0.15f, kTorusSegments[detail]);
        case PrimitiveType::Sphere:
        case PrimitiveType::Capsule: {
            // Rings over half a turn are as fine as a whole circle of twice as many.
            const float radius = type == PrimitiveType::Capsule ? 0.25f : 0.5f;
            return ChordError(radius, kSegments[detail]) + ChordError(radius, 2 * kRings[detail]);
        }
        default:
            // Cylinders and cones are straight along their height, so the chords around the widest
            // circle are the whole error.
            return ChordError(0.5f, kSegments[detail]);
    }
}

}  // namespace

Mesh Mesh::Build(PrimitiveType type) { return BuildDetailed(type, 0); }

// `detail` indexes the tables unchecked and must lie between 0 and kDetails - 1; the flat shapes
// ignore it.
Mesh Mesh::BuildDetailed(PrimitiveType type, int detail) {
    Mesh mesh;
    mesh.name = PrimitiveName(type);
    Builder b{mesh};
    switch (type) {
        case PrimitiveType::Cube:
            BuildCube(b);
            break;
        case PrimitiveType::Wedge:
            BuildWedge(b);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(b, 0.5f, kRings[detail], kSegments[detail]);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b, 0.5f, 0.5f, kSegments[detail]);
            break;
        case PrimitiveType::Cone:
            BuildCylinder(b, 0.5f, 0.0f, kSegments[detail]);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(b, kRings[detail], kSegments[detail]);
            break;
        case PrimitiveType::Torus:
            BuildTorus(b, kTorusRings[detail], kTorusSegments[detail]);
            break;
        case PrimitiveType::Plane:
            // Faces +y. GlScenePass relies on this when it tilts the plane onto the ground for
            // shadows.
            b.Quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
            break;
        case PrimitiveType::Quad:
            b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
            break;
    }
    mesh.RecalculateBounds();
    return mesh;
}

// Stores differences and not target positions, so the shader can add them times a weight. Under
// Squash a vertex at y = 0.5 gets a delta of -0.25, and a weight of 0.5 puts it at 0.375. Old
// deltas are cleared first, so a second call replaces the morph; None just removes it.
void Mesh::AddMorph(Mesh& mesh, MorphTarget target) {
    mesh.morphPositionDeltas.clear();
    mesh.morphNormalDeltas.clear();
    if (target == MorphTarget::None) {
        mesh.RecalculateBounds();
        return;
    }
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        mesh.morphPositionDeltas.push_back(MorphPoint(target, mesh.positions[i]) - mesh.positions[i]);
        mesh.morphNormalDeltas.push_back(MorphNormal(target, mesh.normals[i]) - mesh.normals[i]);
    }
    mesh.RecalculateBounds();
}

namespace {

// The centre line of a loft: a Catmull-Rom curve through the points sampled
// `steps` times a span, radii blended along it.
std::vector<glm::vec4> LoftPath(const std::vector<glm::vec4>& points, int steps) {
    // Needs at least one point, since back() is read below; the callers return earlier when there
    // are fewer than two.
    std::vector<glm::vec4> path;
    const auto at = [&](int i) {
        // Clamping repeats the end points as their own outer neighbours, so the first and last
        // spans have the four points the curve formula needs.
        return points[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(points.size()) - 1))];
    };
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i)
        for (int k = 0; k < steps; ++k) {
            // Stops short of 1 because the next span begins with that same point; the last one is
            // added after the loop. Three points at 6 steps give 2 * 6 + 1 = 13 samples.
            const float t = static_cast<float>(k) / steps;
            const glm::vec4 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            const glm::vec3 c =
                0.5f *
                (2.0f * glm::vec3(p1) + (glm::vec3(p2) - glm::vec3(p0)) * t +
                 (2.0f * glm::vec3(p0) - 5.0f * glm::vec3(p1) + 4.0f * glm::vec3(p2) - glm::vec3(p3)) * t *
                     t +
                 (3.0f * glm::vec3(p1) - glm::vec3(p0) - 3.0f * glm::vec3(p2) + glm::vec3(p3)) * t * t * t);
            // Radii are blended linearly, so unlike the curve itself they cannot overshoot and
            // stay between the two given values.
            path.emplace_back(c, glm::mix(p1.w, p2.w, t));
        }
    path.push_back(points.back());
    return path;
}

// How far a tube along the polyline `coarse` strays from one along `fine`
// (both x, y, z, radius): for each fine sample, its distance to the nearest
// point of the polyline plus the difference of the radii there.
float PathError(const std::vector<glm::vec4>& fine, const std::vector<glm::vec4>& coarse) {
    float worst = 0.0f;
    for (const glm::vec4& p : fine) {
        float nearest = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i + 1 < coarse.size(); ++i) {
            const glm::vec3 a(coarse[i]), ab = glm::vec3(coarse[i + 1]) - a;
            // Clamping keeps the nearest point within the segment. The small floor avoids dividing
            // by zero when both ends coincide, in which case t is 0.
            const float t =
                glm::clamp(glm::dot(glm::vec3(p) - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
            const float radius = glm::mix(coarse[i].w, coarse[i + 1].w, t);
            // Distance and radius difference are minimised as one sum, so a slightly farther point
            // with a better matching radius can win.
            nearest = std::min(nearest, glm::distance(glm::vec3(p), a + ab * t) + std::abs(radius - p.w));
        }
        worst = std::max(worst, nearest);
    }
    return worst;
}

// Builds of a loft from fine to coarse: sides as a share of the finest's,
// samples a span, rings of each rounded end.
constexpr int kLoftDetails = 4;
// For 14 sides the shares give 14, 10, 7 and 5; other counts are rounded to the nearest whole
// number.
constexpr float kLoftSides[kLoftDetails] = {1.0f, 10.0f / 14.0f, 7.0f / 14.0f, 5.0f / 14.0f};
constexpr int kLoftSteps[kLoftDetails] = {6, 4, 3, 2};
constexpr int kLoftCaps[kLoftDetails] = {4, 3, 2, 2};

}  // namespace

// Makes the finest tube and hangs coarser builds on it, each with its estimated error. Fewer than
// two points give an empty mesh without them.
Mesh Mesh::Loft(const std::vector<glm::vec4>& points, int sides) {
    Mesh mesh = LoftDetailed(points, sides, kLoftSteps[0], kLoftCaps[0]);
    if (points.size() < 2) return mesh;
    // The curve sampled finer than any build, to measure each build against.
    const std::vector<glm::vec4> curve = LoftPath(points, 4 * kLoftSteps[0]);
    float widest = 0.0f;
    for (const glm::vec4& p : points) widest = std::max(widest, p.w);
    for (int detail = 1; detail < kLoftDetails; ++detail) {
        // Three sides are the least that enclose a volume.
        const int around = std::max(3, static_cast<int>(std::lround(sides * kLoftSides[detail])));
        // A build with no fewer sides than the finest is left out: at 3 sides no coarser build is
        // kept.
        if (around >= sides) continue;
        // The sides' chords, the round ends' chords (a quarter turn in `caps`
        // rings) and the path's, as for a patch of a sphere.
        const float error = ChordError(widest, around) + ChordError(widest, 4 * kLoftCaps[detail]) +
                            PathError(curve, LoftPath(points, kLoftSteps[detail]));
        mesh.lods.push_back({error, std::make_shared<const Mesh>(LoftDetailed(
                                        points, around, kLoftSteps[detail], kLoftCaps[detail]))});
    }
    return mesh;
}

// Samples the path, turns each sample into a ring, closes both ends with shrinking rings and joins
// neighbours with strips. Three points at the finest setting and 14 sides give 13 + 2 * 4 = 21
// rings of 15 vertices, 315 in all.
Mesh Mesh::LoftDetailed(const std::vector<glm::vec4>& points, int sides, int steps, int caps) {
    Mesh mesh;
    mesh.name = "Loft";
    if (points.size() < 2) return mesh;
    const std::vector<glm::vec4> path = LoftPath(points, steps);

    struct Ring {
        glm::vec3 centre;
        float radius;
        glm::vec3 tangent;
        float slope;  // how much the normal leans back along the tangent
    };
    std::vector<Ring> rings;
    const int n = static_cast<int>(path.size());
    for (int i = 0; i < n; ++i) {
        // The direction at a sample comes from its two neighbours. At the ends the sample stands
        // in for the one that is absent.
        const glm::vec4 a = path[static_cast<size_t>(std::max(i - 1, 0))],
                        b = path[static_cast<size_t>(std::min(i + 1, n - 1))];
        glm::vec3 d = glm::vec3(b) - glm::vec3(a);
        const float length = glm::length(d);
        // Neighbours that coincide give no direction, so +y is used instead of dividing by zero.
        d = length > 1e-6f ? d / length : glm::vec3(0, 1, 0);
        // The slope is the loss of radius per unit of length: from 0.5 to 0.3 over 0.4 it is 0.5,
        // and the normal tips forward along the path where the tube narrows.
        rings.push_back({glm::vec3(path[static_cast<size_t>(i)]), path[static_cast<size_t>(i)].w, d,
                         length > 1e-6f ? (a.w - b.w) / length : 0.0f});
    }
    // Rounded ends: quarter circles of rings closing each end.
    std::vector<Ring> all;
    const auto cap = [&](const Ring& end, float direction, bool leading) {
        for (int k = 0; k < caps; ++k) {
            // The leading cap starts at its tip and works inwards, the trailing one ends at its
            // tip, so the rings stay in path order. Step 0 is left out because it would repeat the
            // end ring itself.
            const int step = leading ? caps - k : k + 1;
            const float angle = glm::half_pi<float>() * static_cast<float>(step) / caps;
            // On a round end the normal leans by the tangent of the angle, which has no usable
            // value at a quarter turn. Stopping at 1.5 radians gives about 14.1, so the tip's
            // normal points almost straight along the path.
            all.push_back({end.centre + end.tangent * direction * end.radius * std::sin(angle),
                           end.radius * std::cos(angle), end.tangent,
                           direction * std::tan(std::min(angle, 1.5f))});
        }
    };
    cap(rings.front(), -1.0f, true);
    all.insert(all.end(), rings.begin(), rings.end());
    cap(rings.back(), 1.0f, false);

    // Frames carried along the path without twisting; cross(u, v) = tangent.
    Builder builder{mesh};
    // Starts from an axis that is not close to the path's direction, as one parallel to it would
    // leave nothing after the projection below.
    glm::vec3 u = std::abs(all.front().tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    for (size_t r = 0; r < all.size(); ++r) {
        const Ring& ring = all[r];
        // Takes the previous ring's axis and removes the part along the new tangent, so vertex s
        // of one ring lines up with vertex s of the next and the strips do not twist.
        u = glm::normalize(u - ring.tangent * glm::dot(u, ring.tangent));
        const glm::vec3 v = glm::cross(ring.tangent, u);
        for (int s = 0; s <= sides; ++s) {
            const float theta = 2.0f * kPi * s / sides;
            const glm::vec3 radial = u * std::cos(theta) + v * std::sin(theta);
            builder.Vertex(ring.centre + radial * ring.radius,
                           glm::normalize(radial + ring.tangent * ring.slope));
        }
        // The mesh started out empty, so ring r begins at r * (sides + 1): with 14 sides, ring 2
        // starts at vertex 30.
        if (r > 0)
            builder.Strip(static_cast<uint32_t>((r - 1) * (sides + 1)),
                          static_cast<uint32_t>(r * (sides + 1)), sides);
    }
    mesh.RecalculateBounds();
    return mesh;
}

// Returns a reflected copy and leaves this mesh as it is. Deltas are directions, so they flip in x
// just as positions and normals do.
Mesh Mesh::MirroredX() const {
    Mesh m = *this;
    for (glm::vec3& p : m.positions) p.x = -p.x;
    for (glm::vec3& n : m.normals) n.x = -n.x;
    for (glm::vec3& d : m.morphPositionDeltas) d.x = -d.x;
    for (glm::vec3& d : m.morphNormalDeltas) d.x = -d.x;
    // The mirror turns every face over: the winding turns back.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    // The coarser meshes are shared and const, so each gets a new mirrored copy instead of being
    // changed. Mirroring keeps distances, so the stored errors stay valid.
    for (Lod& lod : m.lods) lod.mesh = std::make_shared<const Mesh>(lod.mesh->MirroredX());
    m.RecalculateBounds();
    return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) { return Primitive(type, MorphTarget::None); }

// Returns the one shared mesh for a shape and morph, building it at the first request. The lock is
// held during the build, so two threads asking at once cannot build it twice; the mutex is not
// recursive, so nothing called here may call Primitive again. The cache holds a reference until
// the program ends, which keeps these meshes and their addresses alive.
std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type, MorphTarget morph) {
    static std::mutex mutex;
    static std::map<std::pair<PrimitiveType, MorphTarget>, std::shared_ptr<const Mesh>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[{type, morph}];
    if (!slot) {
        auto mesh = std::make_shared<Mesh>(Build(type));
        AddMorph(*mesh, morph);
        // Round shapes get details 1 to 3 as coarser builds. Each takes the same morph as the fine
        // mesh, so one weight deforms them alike.
        for (int detail = 1; IsRound(type) && detail < kDetails; ++detail) {
            auto coarse = std::make_shared<Mesh>(BuildDetailed(type, detail));
            AddMorph(*coarse, morph);
            mesh->lods.push_back({PrimitiveError(type, detail), std::move(coarse)});
        }
        // The slot is filled once the mesh is complete; if a build threw, it would stay empty and
        // the next request would try again.
        slot = std::move(mesh);
    }
    return slot;
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cone:
            return "Cone";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Wedge:
            return "Wedge";
        case PrimitiveType::Torus:
            return "Torus";
    }
    // Reached for a value outside the enumerators handled above, so the caller gets a valid string
    // even then.
    return "Mesh";
}

}  // namespace Engine
