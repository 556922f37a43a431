/*
 * Keeps a rigid body's settings and queued requests on the component and passes them to Bullet
 * through PhysicsWorld. Setters store the value and forward it only if the world or Bullet body
 * exists, so earlier settings take effect when Sync creates the body. Forces, explosions and move
 * targets are only queued; FixedStep applies them after its Sync and before simulating.
 */
#include <btBulletDynamicsCommon.h>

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
// Bullet treats zero mass as static, so zero and negative masses end up at this value instead.
constexpr float kMinimumMass = 1e-7f;

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Non-finite input would poison the whole Bullet world, so it is refused
// with a message that says where it came from.
bool CheckFinite(const Component* c, const char* what, const glm::vec3& v) {
    if (IsFinite(v)) return true;
    Log::Error(std::string("Rigidbody on '") + c->name() + "': " + what + " must be finite; ignored");
    return false;
}
}  // namespace

Rigidbody::Rigidbody() : _chain(std::make_unique<TransformChain>()) {}
Rigidbody::~Rigidbody() = default;

void Rigidbody::Awake() {
    _world = &World::Current().GetSystem<PhysicsWorld>();
    // Only registers the body; the Bullet object is created by the next Sync that finds this
    // component live.
    _world->Add(this);
}

void Rigidbody::OnEnable() {
    if (_world) _world->BodyEnabled(this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->BodyDisabled(this);
}

void Rigidbody::SetMass(float mass) {
    // Tested before the clamp because std::max(NaN, kMinimumMass) returns NaN.
    if (!std::isfinite(mass)) {
        Log::Error("Rigidbody on '" + name() + "': mass must be finite; ignored");
        return;
    }
    _mass = std::max(mass, kMinimumMass);
    if (_world) _world->ApplyMass(this);
}

glm::vec3 Rigidbody::velocity() const {
    // _velocity holds the last value set, not the simulated one, so it serves only while there is
    // no Bullet body.
    if (!_body) return _velocity;
    const btVector3& v = _body->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!CheckFinite(this, "velocity", v)) return;
    _velocity = v;
    if (_body && !_isKinematic) _body->setLinearVelocity(btVector3(v.x, v.y, v.z));
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (!_body) return _angularVelocity;
    const btVector3& w = _body->getAngularVelocity();
    return {w.x(), w.y(), w.z()};
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!CheckFinite(this, "angular velocity", w)) return;
    _angularVelocity = _freezeRotation ? glm::vec3(0.0f) : w;
    if (_body && !_isKinematic)
        _body->setAngularVelocity(btVector3(_angularVelocity.x, _angularVelocity.y, _angularVelocity.z));
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // Makes SyncBody remove and re-add the body, refreshing its mass, flags and the dynamic tag
    // the pair filter reads.
    _modeDirty = true;
    if (_world) _world->MarkDirty();
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (_world) _world->ApplyGravity(this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (freeze) _angularVelocity = glm::vec3(0.0f);
    if (_world) _world->ApplyRotationLock(this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic || !CheckFinite(this, "force", force)) return;
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // The mass is taken now, not at the step: acceleration 10 on mass 2 queues force 20,
            // and a later SetMass does not rescale it.
            _pendingForce += force * _mass;
            break;
        case ForceMode::Impulse:
            _pendingImpulse += force;
            break;
        case ForceMode::VelocityChange:
            _pendingImpulse += force * _mass;
            break;
    }
}

void Rigidbody::AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                                  float upwardsModifier) {
    if (_isKinematic || !CheckFinite(this, "explosion centre", centre) ||
        !CheckFinite(this, "explosion values", glm::vec3(strength, radius, upwardsModifier)))
        return;
    // Radius zero means unlimited reach without falloff. With strength 100 and radius 10, a
    // distance of 4 gives 100 * (1 - 0.4) = 60.
    _explosions.push_back({strength, std::abs(radius), upwardsModifier, centre});
}

// The object's pose as the body has it (the body's own origin may sit at
// its shape's centre).
glm::vec3 Rigidbody::position() const {
    // A queued target wins, so a read straight after MovePosition returns the new place before any
    // step has run.
    if (_hasMoveTarget) return _moveTarget;
    if (!_body || !_inWorld) return transform()->position();
    const btVector3 p = PhysicsWorld::ObjectPose(this).getOrigin();
    return {p.x(), p.y(), p.z()};
}

glm::quat Rigidbody::rotation() const {
    if (!_body || !_inWorld) return transform()->rotation();
    const btQuaternion q = PhysicsWorld::ObjectPose(this).getRotation();
    return {q.w(), q.x(), q.y(), q.z()};
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!CheckFinite(this, "position", position)) return;
    // A second call before the step replaces the first target. A dynamic body is teleported before
    // simulating; a kinematic one has its transform written in WriteBack.
    _hasMoveTarget = true;
    _moveTarget = position;
}

}  // namespace Engine
