#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/TransformChain.h"

namespace Engine {

namespace {
// Shapes never shrink below this (metres): a degenerate shape breaks the
// narrow phase, and debris tweened to scale 0 must not.
constexpr float kMinimumExtent = 1e-4f;
// Bullet's default convex margin; small boxes get a smaller one so their
// inner core never turns inside out.
constexpr float kBoxMargin = 0.04f;

// A ray that starts this close to a surface counts as starting inside: a
// racer's rays start at the base of its own capsule, which rounding puts a
// hair inside or outside.
constexpr float kSurfaceTolerance = 1e-4f;  // metres

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool CheckFinite(const Collider* c, const char* type, const char* what, const glm::vec3& v) {
    if (IsFinite(v)) return true;
    Log::Error(std::string(type) + " on '" + c->name() + "': " + what + " must be finite; ignored");
    return false;
}

// The capsule's world dimensions: radius scales with the wider horizontal
// axis, height with the vertical one.
struct CapsuleSize {
    float radius;
    float halfSegment;  // half the distance between the hemisphere centres; 0: a sphere
};

CapsuleSize ScaledCapsule(float radius, float height, const glm::vec3& scale) {
    const float r = std::max(radius * std::max(scale.x, scale.z), kMinimumExtent);
    const float h = height * scale.y;
    return {r, h > 2.0f * r ? 0.5f * h - r : 0.0f};
}

glm::vec3 ScaledHalfExtents(const glm::vec3& size, const glm::vec3& scale) {
    return glm::max(0.5f * size * scale, glm::vec3(kMinimumExtent));
}
}  // namespace

// ------------------------------------------------------------------ Collider

Collider::Collider() : _chain(std::make_unique<TransformChain>()) {}
Collider::~Collider() = default;

void Collider::Awake() {
    _world = &World::Current().GetSystem<PhysicsWorld>();
    _world->Add(this);
}

void Collider::OnEnable() {
    if (_world) _world->MarkDirty();
}

void Collider::OnDisable() {
    if (_world) _world->ColliderDisabled(this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    // A collider that changes kind ends what it touched as the old kind and
    // starts over as the new one.
    if (_world) _world->ColliderDisabled(this);
    _isTrigger = trigger;
    MarkShapeDirty();
}

Rigidbody* Collider::attachedRigidbody() const { return _world ? _world->FindOwner(this) : nullptr; }

glm::vec3 Collider::boundsMin() const {
    glm::vec3 min(0.0f), max(0.0f);
    if (_world) _world->WorldBounds(this, min, max);
    return min;
}

glm::vec3 Collider::boundsMax() const {
    glm::vec3 min(0.0f), max(0.0f);
    if (_world) _world->WorldBounds(this, min, max);
    return max;
}

void Collider::MarkShapeDirty() {
    _shapeDirty = true;
    if (_world) _world->MarkDirty();
}

// ------------------------------------------------------------------ BoxCollider

void BoxCollider::SetCenter(const glm::vec3& c) {
    if (!CheckFinite(this, "BoxCollider", "center", c)) return;
    _center = c;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    if (!CheckFinite(this, "BoxCollider", "size", s)) return;
    _size = glm::abs(s);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
    const glm::vec3 he = ScaledHalfExtents(_size, scale);
    auto box = std::make_unique<btBoxShape>(btVector3(he.x, he.y, he.z));
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({he.x, he.y, he.z})));
    return box;
}

glm::vec3 BoxCollider::ClosestLocal(const glm::vec3& p, const glm::vec3& scale) const {
    const glm::vec3 he = ScaledHalfExtents(_size, scale);
    return glm::clamp(p, -he, he);
}

bool BoxCollider::RayLocal(const glm::vec3& o, const glm::vec3& d, float maxDistance, const glm::vec3& scale,
                           float& distance, glm::vec3& normal) const {
    const glm::vec3 he = ScaledHalfExtents(_size, scale);
    if (glm::all(glm::lessThanEqual(glm::abs(o), he + kSurfaceTolerance))) return false;
    // Slabs: the ray is inside the box between the last entry and the first exit.
    float enter = 0.0f, exit = maxDistance;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > he[i]) return false;
            continue;
        }
        float t0 = (-he[i] - o[i]) / d[i], t1 = (he[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0) return false;
    distance = enter;
    normal = glm::vec3(0.0f);
    normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// ------------------------------------------------------------------ CapsuleCollider

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    if (!CheckFinite(this, "CapsuleCollider", "center", c)) return;
    _center = c;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float r) {
    if (!CheckFinite(this, "CapsuleCollider", "radius", glm::vec3(r))) return;
    _radius = std::abs(r);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
    if (!CheckFinite(this, "CapsuleCollider", "height", glm::vec3(h))) return;
    _height = std::abs(h);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
    const CapsuleSize s = ScaledCapsule(_radius, _height, scale);
    // Bullet's capsule height is the distance between the hemisphere centres.
    if (s.halfSegment <= 0.0f) return std::make_unique<btSphereShape>(s.radius);
    return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
}

glm::vec3 CapsuleCollider::ClosestLocal(const glm::vec3& p, const glm::vec3& scale) const {
    const CapsuleSize s = ScaledCapsule(_radius, _height, scale);
    const glm::vec3 axisPoint(0.0f, std::clamp(p.y, -s.halfSegment, s.halfSegment), 0.0f);
    const glm::vec3 d = p - axisPoint;
    const float length = glm::length(d);
    return length <= s.radius ? p : axisPoint + d * (s.radius / length);
}

}  // namespace Engine

namespace Engine {

bool CapsuleCollider::RayLocal(const glm::vec3& o, const glm::vec3& d, float maxDistance,
                               const glm::vec3& scale, float& distance, glm::vec3& normal) const {
    const CapsuleSize s = ScaledCapsule(_radius, _height, scale);
    const float r = s.radius, h = s.halfSegment;
    if (glm::length(ClosestLocal(o, scale) - o) <= kSurfaceTolerance) return false;
    float best = maxDistance;
    bool found = false;
    // The side: an infinite cylinder about Y, cut to the segment.
    const float a = d.x * d.x + d.z * d.z;
    if (h > 0.0f && a > 1e-12f) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = o.y + t * d.y;
            if (t >= 0.0f && t <= best && std::abs(y) <= h) {
                best = t;
                normal = glm::vec3(o.x + t * d.x, 0.0f, o.z + t * d.z) / r;
                found = true;
            }
        }
    }
    // The two hemispheres (one sphere when there is no segment).
    for (const float cy : {h, -h}) {
        const glm::vec3 oc = o - glm::vec3(0.0f, cy, 0.0f);
        const float b = glm::dot(oc, d);
        const float disc = b * b - (glm::dot(oc, oc) - r * r);
        if (disc < 0.0f) continue;
        const float t = -b - std::sqrt(disc);
        if (t >= 0.0f && t <= best) {
            best = t;
            normal = (oc + t * d) / r;
            found = true;
        }
        if (h == 0.0f) break;
    }
    if (found) distance = best;
    return found;
}

}  // namespace Engine
