#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {

constexpr float kPi = glm::pi<float>();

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
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const uint32_t i = Vertex(a, n), j = Vertex(b, n), k = Vertex(c, n), l = Vertex(d, n);
        Triangle(i, j, k);
        Triangle(i, k, l);
    }
    void FlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        Triangle(Vertex(a, n), Vertex(b, n), Vertex(c, n));
    }
    // Joins two rings of `segments + 1` vertices each (the seam repeated).
    void Strip(uint32_t ringA, uint32_t ringB, int segments) {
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
            if (up)
                Triangle(centre, first + i + 1, first + i);
            else
                Triangle(centre, first + i, first + i + 1);
        }
    }
};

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

void BuildCylinder(Builder& b, float bottomRadius, float topRadius, int segments) {
    const float h = 0.5f;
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
    b.Strip(bottom + segments + 1, bottom, segments);
    b.Disc(-h, bottomRadius, segments, false);
    if (topRadius > 0.0f) b.Disc(h, topRadius, segments, true);
}

// A capsule 1 tall and 0.5 wide: two hemispheres joined by a short tube.
void BuildCapsule(Builder& b, int rings, int segments) {
    const float r = 0.25f, half = 0.5f - r;
    const uint32_t first = static_cast<uint32_t>(b.mesh.positions.size());
    const int half_rings = rings / 2;
    int rows = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k <= half_rings; ++k) {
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
    return glm::normalize(n / s);
}

}  // namespace

const Mesh::Box& Mesh::BaseBox() const {
    // A vertex list that was replaced or resized is measured again.
    if (_box.data == positions.data() && _box.count == positions.size()) return _box;
    _box = {positions.data(), positions.size(), glm::vec3(0.0f), glm::vec3(0.0f)};
    if (!positions.empty()) _box.min = _box.max = positions.front();
    for (const auto& p : positions) {
        _box.min = glm::min(_box.min, p);
        _box.max = glm::max(_box.max, p);
    }
    return _box;
}

glm::vec3 Mesh::boundsMin() const { return BaseBox().min; }

glm::vec3 Mesh::boundsMax() const { return BaseBox().max; }

void Mesh::RecalculateBounds() {
    _box = {};
    glm::vec3 lo = boundsMin(), hi = boundsMax();
    for (size_t i = 0; i < morphPositionDeltas.size() && i < positions.size(); ++i) {
        lo = glm::min(lo, positions[i] + morphPositionDeltas[i]);
        hi = glm::max(hi, positions[i] + morphPositionDeltas[i]);
    }
    boundsCentre = (lo + hi) * 0.5f;
    boundsRadius = glm::length(hi - lo) * 0.5f;
}

Mesh Mesh::Build(PrimitiveType type) {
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
            BuildSphere(b, 0.5f, 12, 18);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b, 0.5f, 0.5f, 18);
            break;
        case PrimitiveType::Cone:
            BuildCylinder(b, 0.5f, 0.0f, 18);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(b, 12, 18);
            break;
        case PrimitiveType::Torus:
            BuildTorus(b, 24, 10);
            break;
        case PrimitiveType::Plane:
            b.Quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
            break;
        case PrimitiveType::Quad:
            b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
            break;
    }
    mesh.RecalculateBounds();
    return mesh;
}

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

Mesh Mesh::Loft(const std::vector<glm::vec4>& points, int sides) {
    Mesh mesh;
    mesh.name = "Loft";
    if (points.size() < 2) return mesh;
    // The path: a Catmull-Rom curve through the points, radii blended along it.
    constexpr int kSteps = 6;  // samples per span
    std::vector<glm::vec4> path;
    const auto at = [&](int i) {
        return points[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(points.size()) - 1))];
    };
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i)
        for (int k = 0; k < kSteps; ++k) {
            const float t = static_cast<float>(k) / kSteps;
            const glm::vec4 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            const glm::vec3 c =
                0.5f *
                (2.0f * glm::vec3(p1) + (glm::vec3(p2) - glm::vec3(p0)) * t +
                 (2.0f * glm::vec3(p0) - 5.0f * glm::vec3(p1) + 4.0f * glm::vec3(p2) - glm::vec3(p3)) * t *
                     t +
                 (3.0f * glm::vec3(p1) - glm::vec3(p0) - 3.0f * glm::vec3(p2) + glm::vec3(p3)) * t * t * t);
            path.emplace_back(c, glm::mix(p1.w, p2.w, t));
        }
    path.push_back(points.back());

    struct Ring {
        glm::vec3 centre;
        float radius;
        glm::vec3 tangent;
        float slope;  // how much the normal leans back along the tangent
    };
    std::vector<Ring> rings;
    const int n = static_cast<int>(path.size());
    for (int i = 0; i < n; ++i) {
        const glm::vec4 a = path[static_cast<size_t>(std::max(i - 1, 0))],
                        b = path[static_cast<size_t>(std::min(i + 1, n - 1))];
        glm::vec3 d = glm::vec3(b) - glm::vec3(a);
        const float length = glm::length(d);
        d = length > 1e-6f ? d / length : glm::vec3(0, 1, 0);
        rings.push_back({glm::vec3(path[static_cast<size_t>(i)]), path[static_cast<size_t>(i)].w, d,
                         length > 1e-6f ? (a.w - b.w) / length : 0.0f});
    }
    // Rounded ends: quarter circles of rings closing each end.
    constexpr int kCap = 4;
    std::vector<Ring> all;
    const auto cap = [&](const Ring& end, float direction, bool leading) {
        for (int k = 0; k < kCap; ++k) {
            const int step = leading ? kCap - k : k + 1;
            const float angle = glm::half_pi<float>() * static_cast<float>(step) / kCap;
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
    glm::vec3 u = std::abs(all.front().tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    for (size_t r = 0; r < all.size(); ++r) {
        const Ring& ring = all[r];
        u = glm::normalize(u - ring.tangent * glm::dot(u, ring.tangent));
        const glm::vec3 v = glm::cross(ring.tangent, u);
        for (int s = 0; s <= sides; ++s) {
            const float theta = 2.0f * kPi * s / sides;
            const glm::vec3 radial = u * std::cos(theta) + v * std::sin(theta);
            builder.Vertex(ring.centre + radial * ring.radius,
                           glm::normalize(radial + ring.tangent * ring.slope));
        }
        if (r > 0)
            builder.Strip(static_cast<uint32_t>((r - 1) * (sides + 1)),
                          static_cast<uint32_t>(r * (sides + 1)), sides);
    }
    mesh.RecalculateBounds();
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) { return Primitive(type, MorphTarget::None); }

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type, MorphTarget morph) {
    static std::mutex mutex;
    static std::map<std::pair<PrimitiveType, MorphTarget>, std::shared_ptr<const Mesh>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[{type, morph}];
    if (!slot) {
        auto mesh = std::make_shared<Mesh>(Build(type));
        AddMorph(*mesh, morph);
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
    return "Mesh";
}

}  // namespace Engine
