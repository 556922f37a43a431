#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/TransformChain.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }
// A transform kept as a column-major matrix, which holds Bullet's values bit
// for bit.
btTransform ToBt(const glm::mat4& m) {
    btTransform t;
    t.setFromOpenGLMatrix(glm::value_ptr(m));
    return t;
}
glm::mat4 ToMatrix(const btTransform& t) {
    glm::mat4 m;
    t.getOpenGLMatrix(glm::value_ptr(m));
    return m;
}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision
// algorithms, about 4 MB written through at start-up; a race touches a few
// dozen pairs at once. Past the pool Bullet allocates each one on its own.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

const PhysicsTag* TagOf(const btCollisionObject* object) {
    return static_cast<const PhysicsTag*>(object->getUserPointer());
}

// True while the object, and every object above it, is active and not on
// its way out. Objects waiting for their destruction still answer, but take
// no further part in the physics.
bool IsLive(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject())
        if (!g->activeSelf() || g->IsDestroyPending()) return false;
    return true;
}

bool IsLive(const Component* c) { return c->enabled() && IsLive(c->gameObject()); }

// How many steps up from `from` the object `to` sits (0: the same object).
size_t DepthTo(const Transform* from, const Transform* to) {
    size_t depth = 0;
    for (const Transform* t = from; t && t != to; t = t->parent()) ++depth;
    return depth;
}

template <class Hook>
void CallSafely(Component* c, const char* hookName, Hook&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Error(std::string(hookName) + " of '" + c->name() + "' threw: " + e.what());
    }
}

}  // namespace

// Pairs the broad phase may hand to the narrow phase. Solid contacts need a
// dynamic body on one side; trigger overlaps need a body of any kind; the
// parts of one body never meet each other.
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const PhysicsTag* t0 = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsTag* t1 = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!t0 || !t1) return true;
        if (t0->owner && t0->owner == t1->owner) return false;
        if (t0->trigger || t1->trigger) return t0->owner || t1->owner;
        return t0->dynamic || t1->dynamic;
    }
};

// Visits what the broad phase finds along a ray and keeps the closest entry
// into a solid collider. Shapes are tested exactly, in their own frames,
// which is both cheaper and more precise than Bullet's convex casts; a
// collider the ray starts in never counts.
struct PhysicsWorld::RayQuery final : btBroadphaseRayCallback {
    RayQuery(const PhysicsWorld& world, const glm::vec3& origin, const glm::vec3& direction, float length)
        : world(world), origin(origin), direction(direction) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const PhysicsTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!tag || tag->trigger) return true;
        if (tag->collider) {
            Test(tag->collider);
        } else {
            for (Collider* c : tag->owner->_solids)
                if (c->_childIndex >= 0) Test(c);
        }
        return true;
    }

    void Test(Collider* c) {
        const btTransform pose = world.ShapeWorldTransform(c);
        const glm::vec3 localOrigin = ToGlm(pose.invXform(ToBt(origin)));
        const glm::vec3 localDirection = ToGlm(pose.getBasis().transpose() * ToBt(direction));
        float t;
        glm::vec3 n;
        if (!c->RayLocal(localOrigin, localDirection, m_lambda_max, c->_scale, t, n) ||
            (hit && t >= m_lambda_max))
            return;
        m_lambda_max = t;
        normal = ToGlm(pose.getBasis() * ToBt(n));
        hit = c;
    }

    const PhysicsWorld& world;
    glm::vec3 origin, direction;
    Collider* hit = nullptr;
    glm::vec3 normal{0.0f};
};

PhysicsWorld::PhysicsWorld(World& world)
    : _world(world),
      _configuration(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _dynamics(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          _configuration.get())),
      _filter(std::make_unique<PairFilter>()) {
    _dynamics->setGravity(ToBt(_gravity));
    _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
    // Bodies never sleep, so only they need new bounds every step; static
    // objects get theirs when they are moved.
    _dynamics->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // The components normally leave first; whatever is left goes with Bullet.
    for (Collider* c : _colliders) {
        if (c->_object && c->_object->getBroadphaseHandle())
            _dynamics->removeCollisionObject(c->_object.get());
        c->_inWorld = false;
        c->_world = nullptr;
    }
    for (Rigidbody* b : _bodies) {
        if (b->_body && b->_inWorld) _dynamics->removeRigidBody(b->_body.get());
        b->_inWorld = false;
        b->_world = nullptr;
    }
    for (auto& [transform, watched] : _watched) transform->ReportChangesTo(nullptr);
}

// ------------------------------------------------------------------ registration

// The map's entries stay put while others come and go, so each transform
// carries a pointer to its own.
PhysicsWorld::Watched& PhysicsWorld::Watch(Transform* transform) {
    Watched& watched = _watched[transform];
    transform->ReportChangesTo(&_moved, &watched);
    return watched;
}

PhysicsWorld::Watched& PhysicsWorld::WatchedOf(const Transform* transform) {
    return *static_cast<Watched*>(transform->changeTag());
}

void PhysicsWorld::Unwatch(Transform* transform) {
    transform->ReportChangesTo(nullptr);
    std::erase(_moved, transform);
    _watched.erase(transform);
}

void PhysicsWorld::Add(Rigidbody* body) {
    Watch(body->transform()).bodies.push_back(body);
    _bodies.push_back(body);
    body->_tag = std::make_unique<PhysicsTag>();
    body->_tag->owner = body;
    _dirty = true;
}

void PhysicsWorld::Add(Collider* collider) {
    Watch(collider->transform()).colliders.push_back(collider);
    collider->_order = _nextOrder++;
    _colliders.push_back(collider);
    _dirty = true;
}

void PhysicsWorld::BodyEnabled(Rigidbody*) {
    ++_ownerGeneration;
    _dirty = true;
}

void PhysicsWorld::BodyDisabled(Rigidbody* body) {
    RemoveBody(body);
    _dirty = true;
}

void PhysicsWorld::ColliderDisabled(Collider* collider) {
    EndTouches(collider, _queued);
    LeaveOwner(collider);
    _dirty = true;
}

void PhysicsWorld::OnComponentDestroyed(Component* component) {
    // Only the objects of this world's colliders and bodies report to it.
    if (component->transform()->changeList() != &_moved) return;
    if (auto* t = dynamic_cast<Transform*>(component)) {
        // The object's teardown starts with its transform, while its other
        // components still answer: the other sides hear the exits now.
        std::vector<Collider*> colliders;
        t->gameObject()->GetComponents(colliders);
        for (Collider* c : colliders)
            if (c->_world == this) FlushNow(c);
    } else if (auto* c = dynamic_cast<Collider*>(component)) {
        if (c->_world == this) Unregister(c);
    } else if (auto* b = dynamic_cast<Rigidbody*>(component)) {
        if (b->_world == this) Unregister(b);
    }
}

void PhysicsWorld::Unregister(Collider* collider) {
    FlushNow(collider);
    LeaveOwner(collider);
    const auto at = std::lower_bound(_colliders.begin(), _colliders.end(), collider->_order,
                                     [](const Collider* c, uint64_t order) { return c->_order < order; });
    if (at != _colliders.end() && *at == collider) _colliders.erase(at);
    Transform* t = collider->transform();
    Watched& watched = WatchedOf(t);
    std::erase(watched.colliders, collider);
    if (watched.colliders.empty() && watched.bodies.empty()) Unwatch(t);
    // A body's compound may still point at the shape until its next rebuild.
    if (collider->_shape) _retiredShapes.push_back(std::move(collider->_shape));
    collider->_object.reset();
    collider->_world = nullptr;
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    RemoveBody(body);
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), body), _bodies.end());
    Transform* t = body->transform();
    Watched& watched = WatchedOf(t);
    std::erase(watched.bodies, body);
    if (watched.bodies.empty() && watched.colliders.empty()) Unwatch(t);
    body->_body.reset();
    body->_compound.reset();
    body->_world = nullptr;
}

// ------------------------------------------------------------------ settings

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    _gravity = g;
    _dynamics->setGravity(ToBt(g));
    for (Rigidbody* b : _bodies) ApplyGravity(b);
}

void PhysicsWorld::ApplyMass(Rigidbody* b) {
    if (!b->_body) return;
    btRigidBody& body = *b->_body;
    if (b->_isKinematic) {
        // Infinite mass, but not "static": Bullet must still track the
        // body's motion so that it pushes dynamic bodies.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (!b->_solids.empty()) b->_body->getCollisionShape()->calculateLocalInertia(b->_mass, inertia);
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] > 0.0f) || !std::isfinite(inertia[i])) inertia[i] = 0.1f * b->_mass;
        body.setMassProps(b->_mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                            btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    body.updateInertiaTensor();
}

void PhysicsWorld::ApplyGravity(Rigidbody* b) {
    if (!b->_body) return;
    btRigidBody& body = *b->_body;
    if (b->_useGravity && !b->_isKinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(_gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplyRotationLock(Rigidbody* b) {
    if (!b->_body) return;
    b->_body->setAngularFactor(b->_freezeRotation ? 0.0f : 1.0f);
    if (b->_freezeRotation) b->_body->setAngularVelocity(btVector3(0, 0, 0));
}

Rigidbody* PhysicsWorld::FindOwner(const Collider* collider) const {
    for (const GameObject* go = collider->gameObject(); go; go = go->parentObject())
        for (const auto& component : go->components())
            if (auto* b = dynamic_cast<Rigidbody*>(component.get()); b && b->_world == this && IsLive(b))
                return b;
    return nullptr;
}

// ------------------------------------------------------------------ sync

void PhysicsWorld::Sync() {
    // Only a move changes nothing but where colliders are: after anything
    // else (a collider or body came, went or changed, an object's activity
    // changed, an object waits for its destruction) every body and collider
    // is looked at; otherwise only the colliders on objects that moved, and
    // what is live and in the world stays as the last look left it.
    const bool everyCollider = _dirty || _ownerGeneration != _syncedOwnerGeneration ||
                               GameObject::activityVersion() != _syncedActivity ||
                               _world.HasPendingDestroys();
    if (everyCollider)
        for (Rigidbody* b : _bodies) SyncBody(b);
    TakeMoves(everyCollider);
    if (everyCollider) {
        for (Collider* c : _colliders) RefreshCollider(c);
    } else {
        for (Collider* c : _movedColliders)
            if (c->_inWorld) PlaceCollider(c);
    }
    _syncedOwnerGeneration = _ownerGeneration;
    _syncedActivity = GameObject::activityVersion();
    for (Rigidbody* b : _bodies) {
        const bool moved = std::exchange(b->_moveReported, false);
        if (!b->_inWorld) continue;
        if (b->_compoundDirty) RebuildCompound(b);
        // A body's transforms change only with a report.
        if (moved || everyCollider) PlaceBody(b);
    }
    // Triggers that ride a body follow it to where this step starts.
    for (Collider* c : _followers) {
        if (!c->_inWorld || !c->_object || !c->_hasOwner) continue;
        Rigidbody* owner = c->_owner.Get();
        if (!owner || !owner->_body) continue;
        c->_object->setWorldTransform(ObjectPose(owner) * ToBt(c->_relativePose));
        _dynamics->updateSingleAabb(c->_object.get());
    }
    _retiredShapes.clear();
    _dirty = false;
}

// The colliders of the objects that reported a move, in registration order
// (the order a look at every collider takes), the bodies there marked, and
// the reports taken.
void PhysicsWorld::TakeMoves(bool everyCollider) {
    _movedColliders.clear();
    for (Transform* t : _moved) {
        const Watched& watched = WatchedOf(t);
        for (Rigidbody* b : watched.bodies) b->_moveReported = true;
        if (!everyCollider)
            _movedColliders.insert(_movedColliders.end(), watched.colliders.begin(), watched.colliders.end());
        t->TakeChangeReport();
    }
    _moved.clear();
    std::sort(_movedColliders.begin(), _movedColliders.end(),
              [](const Collider* a, const Collider* b) { return a->_order < b->_order; });
}

void PhysicsWorld::SyncBody(Rigidbody* b) {
    if (!IsLive(b)) {
        if (b->_inWorld) RemoveBody(b);
        return;
    }
    if (!b->_body) {
        b->_compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(b->_mass, nullptr, b->_compound.get());
        b->_body = std::make_unique<btRigidBody>(info);
        b->_body->setUserPointer(b->_tag.get());
        b->_body->setLinearVelocity(ToBt(b->_velocity));
        b->_body->setAngularVelocity(ToBt(b->_angularVelocity));
        SetOffset(b, b->_offsetPosition, b->_offsetRotation);
        b->_modeDirty = true;
    }
    if (b->_inWorld && !b->_modeDirty) return;
    const bool entering = !b->_inWorld;
    if (b->_inWorld) _dynamics->removeRigidBody(b->_body.get());
    if (entering) {
        // Placed before it joins, so its bounds are right from the start.
        const Transform* t = b->transform();
        b->_syncedPosition = t->position();
        b->_syncedRotation = t->rotation();
        b->_body->setWorldTransform(ToBt(b->_syncedPosition, b->_syncedRotation) * Offset(b));
        b->_body->setInterpolationWorldTransform(b->_body->getWorldTransform());
        b->_chain->Take(t);
        ++_ownerGeneration;
    }
    b->_tag->dynamic = !b->_isKinematic;
    ApplyMass(b);
    b->_body->setActivationState(DISABLE_DEACTIVATION);
    _dynamics->addRigidBody(b->_body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyGravity(b);
    ApplyRotationLock(b);
    b->_inWorld = true;
    b->_modeDirty = false;
}

void PhysicsWorld::RefreshCollider(Collider* c) {
    if (!IsLive(c)) {
        if (c->_inWorld) LeaveOwner(c);
        return;
    }
    PlaceCollider(c);
}

// Brings a live collider's owner, shape and place up to date.
void PhysicsWorld::PlaceCollider(Collider* c) {
    const Transform* t = c->transform();
    const bool moved = c->_chain->Changed(t);
    bool placeChanged = moved || c->_shapeDirty || !c->_inWorld;
    if (moved || c->_ownerGeneration != _ownerGeneration || !c->_inWorld) {
        Rigidbody* owner = FindOwner(c);
        c->_ownerGeneration = _ownerGeneration;
        if (c->_inWorld && (owner != c->_owner.Get() || c->_hasOwner != (owner != nullptr))) LeaveOwner(c);
        if (!c->_inWorld) {
            c->_owner = owner;
            c->_hasOwner = owner != nullptr;
            placeChanged = true;
        }
    }
    if (!placeChanged) return;

    const glm::vec3 lossy = t->lossyScale();
    const glm::vec3 scale = glm::abs(lossy);
    const bool reshaped = c->_shapeDirty || !c->_shape || scale != c->_scale;
    if (reshaped) RebuildShape(c, scale);

    // Where the shape sits: in the body's frame when it rides one, in the
    // world otherwise.
    const glm::quat rotation = t->rotation();
    const glm::vec3 centre = t->position() + rotation * (c->LocalCenter() * lossy);
    Rigidbody* owner = c->_owner.Get();
    if (owner) {
        const Transform* bt = owner->transform();
        const glm::quat inverse = glm::inverse(bt->rotation());
        c->_relativePosition = inverse * (centre - bt->position());
        c->_relativeRotation = inverse * rotation;
        c->_chain->Take(t, DepthTo(t, bt));
    } else {
        c->_relativePosition = centre;
        c->_relativeRotation = rotation;
        c->_chain->Take(t);
    }
    c->_relativePose = ToMatrix(ToBt(c->_relativePosition, c->_relativeRotation));

    if (!c->_inWorld) {
        if (owner && !c->_isTrigger) {
            auto& solids = owner->_solids;
            const auto at = std::upper_bound(
                solids.begin(), solids.end(), c,
                [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
            solids.insert(at, c);
            owner->_compoundDirty = true;
            c->_inWorld = true;
        } else {
            AddOwnObject(c);
        }
    } else if (owner && !c->_isTrigger) {
        owner->_compoundDirty = true;
    } else if (c->_object) {
        if (reshaped) {
            c->_object->setCollisionShape(c->_shape.get());
            // Cached pair algorithms were made for the old shape.
            _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(c->_object->getBroadphaseHandle(),
                                                                        _dispatcher.get());
        }
        if (!owner) {
            c->_object->setWorldTransform(ToBt(c->_relativePosition, c->_relativeRotation));
            _dynamics->updateSingleAabb(c->_object.get());
        }
    }
}

void PhysicsWorld::RebuildShape(Collider* c, const glm::vec3& scale) {
    if (c->_shape) _retiredShapes.push_back(std::move(c->_shape));
    c->_shape = c->BuildShape(scale);
    c->_scale = scale;
    c->_shapeDirty = false;
}

void PhysicsWorld::AddOwnObject(Collider* c) {
    c->_object = std::make_unique<btCollisionObject>();
    if (!c->_tag) c->_tag = std::make_unique<PhysicsTag>();
    Rigidbody* owner = c->_owner.Get();
    *c->_tag = PhysicsTag{owner, c, c->_isTrigger, false};
    btCollisionObject& object = *c->_object;
    object.setUserPointer(c->_tag.get());
    object.setCollisionShape(c->_shape.get());
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    if (owner) {
        object.setActivationState(DISABLE_DEACTIVATION);
        if (owner->_body) object.setWorldTransform(ObjectPose(owner) * ToBt(c->_relativePose));
    } else {
        // Static objects sleep so the step never recomputes their bounds.
        object.forceActivationState(ISLAND_SLEEPING);
        object.setWorldTransform(ToBt(c->_relativePosition, c->_relativeRotation));
    }
    _dynamics->addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c->_inWorld = true;
    if (owner)
        _followers.insert(
            std::upper_bound(_followers.begin(), _followers.end(), c,
                             [](const Collider* x, const Collider* y) { return x->_order < y->_order; }),
            c);
}

void PhysicsWorld::LeaveOwner(Collider* c) {
    if (!c->_inWorld) return;
    if (c->_object) {
        // Own objects exist only while in the world, so "has one" means
        // "is one" everywhere else.
        _dynamics->removeCollisionObject(c->_object.get());
        c->_object.reset();
        std::erase(_followers, c);
    } else if (Rigidbody* owner = c->_owner.Get()) {
        auto& solids = owner->_solids;
        solids.erase(std::remove(solids.begin(), solids.end(), c), solids.end());
        owner->_compoundDirty = true;
    }
    c->_childIndex = -1;
    c->_inWorld = false;
    _dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (!b->_inWorld) return;
    _dynamics->removeRigidBody(b->_body.get());
    b->_inWorld = false;
    // Whatever rode the body finds its new place (another body, or static)
    // at the next sync.
    for (Collider* c : _colliders)
        if (c->_inWorld && c->_owner.Get() == b) LeaveOwner(c);
    b->_solids.clear();
    // Let go of the colliders' shapes while they are still alive.
    while (b->_compound->getNumChildShapes() > 0)
        b->_compound->removeChildShapeByIndex(b->_compound->getNumChildShapes() - 1);
    const btTransform objectPose = ObjectPose(b);
    SetOffset(b, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    b->_body->setCollisionShape(b->_compound.get());
    b->_body->setWorldTransform(objectPose);
    b->_compoundDirty = true;
    ++_ownerGeneration;
    _dirty = true;
}

// A body with one solid collider uses its shape directly, with the body's
// origin at the shape's centre: a compound around a single child loses
// touching contacts now and then, and costs more. Several colliders go into
// the compound around the object's origin.
void PhysicsWorld::RebuildCompound(Rigidbody* b) {
    const btTransform objectPose = ObjectPose(b);
    btCompoundShape& compound = *b->_compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    btCollisionShape* shape = &compound;
    if (b->_solids.size() == 1) {
        Collider* c = b->_solids[0];
        shape = c->_shape.get();
        SetOffset(b, c->_relativePosition, c->_relativeRotation);
        c->_childIndex = 0;
    } else {
        for (size_t i = 0; i < b->_solids.size(); ++i) {
            Collider* c = b->_solids[i];
            compound.addChildShape(ToBt(c->_relativePosition, c->_relativeRotation), c->_shape.get());
            c->_childIndex = static_cast<int>(i);
        }
        SetOffset(b, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    b->_body->setWorldTransform(objectPose * Offset(b));
    b->_body->setInterpolationWorldTransform(b->_body->getWorldTransform());
    if (b->_body->getCollisionShape() != shape) {
        b->_body->setCollisionShape(shape);
        // Cached pair algorithms were made for the old shape.
        _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b->_body->getBroadphaseHandle(),
                                                                    _dispatcher.get());
    }
    ApplyMass(b);
    _dynamics->updateSingleAabb(b->_body.get());
    b->_compoundDirty = false;
}

btTransform PhysicsWorld::Offset(const Rigidbody* b) { return ToBt(b->_offsetPosition, b->_offsetRotation); }

void PhysicsWorld::SetOffset(Rigidbody* b, const glm::vec3& position, const glm::quat& rotation) {
    b->_offsetPosition = position;
    b->_offsetRotation = rotation;
    b->_inverseOffset = ToMatrix(Offset(b).inverse());
}

btTransform PhysicsWorld::ObjectPose(const Rigidbody* b) {
    return b->_body->getWorldTransform() * ToBt(b->_inverseOffset);
}

// A body follows its transform when someone moved the object by hand since
// the last step (a teleport for a dynamic body, the path for a kinematic one).
void PhysicsWorld::PlaceBody(Rigidbody* b) {
    const Transform* t = b->transform();
    if (!b->_chain->Changed(t)) return;
    b->_syncedPosition = t->position();
    b->_syncedRotation = t->rotation();
    b->_chain->Take(t);
    b->_body->setWorldTransform(ToBt(b->_syncedPosition, b->_syncedRotation) * Offset(b));
    if (!b->_isKinematic) b->_body->setInterpolationWorldTransform(b->_body->getWorldTransform());
    _dynamics->updateSingleAabb(b->_body.get());
}

// Most steps a racer only has its velocity set, which Bullet already has.
bool PhysicsWorld::HasPending(const Rigidbody* b) {
    return b->_hasMoveTarget || !b->_explosions.empty() || b->_pendingForce != glm::vec3(0.0f) ||
           b->_pendingImpulse != glm::vec3(0.0f);
}

void PhysicsWorld::ApplyPendingForces(Rigidbody* b) {
    if (b->_hasMoveTarget) {
        btTransform pose = ObjectPose(b);
        pose.setOrigin(ToBt(b->_moveTarget));
        pose = pose * Offset(b);
        b->_body->setWorldTransform(pose);
        if (!b->_isKinematic) {
            b->_body->setInterpolationWorldTransform(pose);
            b->_hasMoveTarget = false;
            b->_syncedPosition =
                glm::vec3(-std::numeric_limits<float>::infinity());  // write back after the step
        }
    }
    if (b->_isKinematic) {
        b->_pendingForce = b->_pendingImpulse = glm::vec3(0.0f);
        b->_explosions.clear();
        return;
    }
    glm::vec3 force = b->_pendingForce;
    const glm::vec3 position = ToGlm(b->_body->getWorldTransform().getOrigin());
    for (const auto& e : b->_explosions) {
        float distance =
            b->_solids.empty() ? glm::length(position - e.centre) : std::numeric_limits<float>::max();
        for (const Collider* c : b->_solids) distance = std::min(distance, DistanceTo(c, e.centre));
        if (e.radius > 0.0f && distance > e.radius) continue;
        // The upward modifier lowers the apparent centre, so the push lifts.
        glm::vec3 direction = position - (e.centre - glm::vec3(0.0f, e.upwards, 0.0f));
        const float length = glm::length(direction);
        direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
        const float falloff = e.radius > 0.0f ? 1.0f - distance / e.radius : 1.0f;
        force += direction * (e.strength * falloff);
    }
    if (force != glm::vec3(0.0f)) b->_body->applyCentralForce(ToBt(force));
    if (b->_pendingImpulse != glm::vec3(0.0f)) b->_body->applyCentralImpulse(ToBt(b->_pendingImpulse));
    b->_pendingForce = b->_pendingImpulse = glm::vec3(0.0f);
    b->_explosions.clear();
}

// ------------------------------------------------------------------ step

void PhysicsWorld::FixedStep(float dt) {
    Sync();
    for (Rigidbody* b : _bodies)
        if (b->_inWorld && HasPending(b)) ApplyPendingForces(b);
    const auto start = std::chrono::steady_clock::now();
    _dynamics->stepSimulation(dt, 0, dt);
    _bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    WriteBack();
    GatherTouches();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : _bodies) {
        if (!b->_inWorld) continue;
        Transform* t = b->transform();
        const size_t reported = _moved.size();
        if (b->_isKinematic) {
            if (!b->_hasMoveTarget) continue;
            b->_hasMoveTarget = false;
            t->SetPosition(b->_moveTarget);
        } else {
            // The object's pose (ObjectPose) in parts: its rotation only
            // when the body may turn.
            const btTransform& body = b->_body->getWorldTransform();
            const btTransform inverseOffset = ToBt(b->_inverseOffset);
            const glm::vec3 position = ToGlm(body(inverseOffset.getOrigin()));
            glm::quat rotation = b->_syncedRotation;
            bool turned = false;
            if (!b->_freezeRotation) {
                btQuaternion q;
                (body.getBasis() * inverseOffset.getBasis()).getRotation(q);
                rotation = ToGlm(q);
                turned = rotation != b->_syncedRotation;
            }
            if (position == b->_syncedPosition && !turned) continue;
            t->SetPosition(position);
            if (turned) t->SetRotation(rotation);
        }
        b->_syncedPosition = t->position();
        b->_syncedRotation = t->rotation();
        b->_chain->Take(t);
        TakeOwnReports(b, reported);
    }
}

// The moves a body's write-back reported (its object and what lies below)
// need no look at the next sync where only the body and what rides on it
// sit there: none of them changed its place on the body. A transform with
// another body, or with a collider that rides another one, keeps its report.
void PhysicsWorld::TakeOwnReports(const Rigidbody* body, size_t from) {
    auto kept = _moved.begin() + static_cast<std::ptrdiff_t>(from);
    for (auto it = kept; it != _moved.end(); ++it) {
        Transform* t = *it;
        const Watched& watched = WatchedOf(t);
        bool own = true;
        for (const Rigidbody* b : watched.bodies) own &= b == body;
        for (const Collider* c : watched.colliders) own &= !c->_inWorld || c->_owner.Get() == body;
        if (own)
            t->TakeChangeReport();
        else
            *kept++ = t;
    }
    _moved.erase(kept, _moved.end());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const PhysicsTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    const auto& solids = tag->owner->_solids;
    if (solids.size() == 1) return solids[0]->_childIndex == 0 ? solids[0] : nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size()) &&
        solids[childIndex]->_childIndex == childIndex)
        return solids[childIndex];
    return nullptr;
}

// True when every point on the object is on the same collider (or on none):
// all but a compound of several colliders.
bool PhysicsWorld::IsOneCollider(const btCollisionObject* object) {
    const PhysicsTag* tag = TagOf(object);
    return !tag || tag->collider || tag->owner->_solids.size() <= 1;
}

void PhysicsWorld::GatherTouches() {
    _touchBuffer.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        const btCollisionObject* body0 = m->getBody0();
        const btCollisionObject* body1 = m->getBody1();
        const bool onePair = IsOneCollider(body0) && IsOneCollider(body1);
        for (int j = 0; j < points;) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* c0 = ColliderOf(body0, p.m_index0);
            Collider* c1 = ColliderOf(body1, p.m_index1);
            int last = onePair ? points : j + 1;
            while (last < points && ColliderOf(body0, m->getContactPoint(last).m_index0) == c0 &&
                   ColliderOf(body1, m->getContactPoint(last).m_index1) == c1)
                ++last;
            if (c0 && c1 && c0 != c1) {
                const bool swapped = c1->GetInstanceID() < c0->GetInstanceID();
                if (swapped) std::swap(c0, c1);
                _touchBuffer.push_back(
                    {{c0, c1, c0->GetInstanceID(), c1->GetInstanceID(), c0->_isTrigger || c1->_isTrigger},
                     i,
                     j,
                     last,
                     swapped,
                     static_cast<uint32_t>(_touchBuffer.size())});
            }
            j = last;
        }
    }
    std::sort(_touchBuffer.begin(), _touchBuffer.end());

    _nextTouching.clear();
    for (const Touch& t : _touchBuffer)
        if (_nextTouching.empty() || !(_nextTouching.back() == t.key)) _nextTouching.push_back(t.key);

    // One walk over both sorted sets. Enters first, so a racer sliding from
    // one segment onto the next is never airborne in between; both lists in
    // pair order.
    _stepEvents.clear();
    _ended.clear();
    size_t was = 0, touch = 0;
    for (const PairKey& key : _nextTouching) {
        while (was < _touching.size() && _touching[was] < key) _ended.push_back(_touching[was++]);
        if (was < _touching.size() && !(key < _touching[was])) {
            ++was;
            continue;
        }
        Event e{key, key.a, key.b, true, {}};
        while (_touchBuffer[touch].key < key) ++touch;
        for (; touch < _touchBuffer.size() && _touchBuffer[touch].key == key; ++touch) {
            const Touch& t = _touchBuffer[touch];
            const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(t.manifold);
            for (int j = t.first; j < t.last; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                // Bullet's normal points from body 1 towards body 0.
                const glm::vec3 normal = ToGlm(p.m_normalWorldOnB);
                e.contacts.push_back({ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                      t.swapped ? -normal : normal, p.getDistance()});
            }
        }
        _stepEvents.push_back(std::move(e));
    }
    _ended.insert(_ended.end(), _touching.begin() + static_cast<std::ptrdiff_t>(was), _touching.end());
    for (const PairKey& key : _ended) _stepEvents.push_back({key, key.a, key.b, false, {}});
    _touching.swap(_nextTouching);
}

void PhysicsWorld::EndTouches(Collider* collider, std::vector<Event>& out) {
    auto it = std::remove_if(_touching.begin(), _touching.end(), [&](const PairKey& key) {
        if (key.a != collider && key.b != collider) return false;
        out.push_back({key, key.a, key.b, false, {}});
        return true;
    });
    _touching.erase(it, _touching.end());
}

void PhysicsWorld::FlushNow(Collider* collider) {
    std::vector<Event> now;
    auto it = std::stable_partition(_queued.begin(), _queued.end(), [&](const Event& e) {
        return e.key.a != collider && e.key.b != collider;
    });
    std::move(it, _queued.end(), std::back_inserter(now));
    _queued.erase(it, _queued.end());
    EndTouches(collider, now);
    LeaveOwner(collider);
    Dispatch(now);
}

// ------------------------------------------------------------------ dispatch

void PhysicsWorld::AfterFixedStep() {
    std::vector<Event> queued = std::move(_queued);
    _queued.clear();
    Dispatch(queued);
    std::vector<Event> step = std::move(_stepEvents);
    _stepEvents.clear();
    Dispatch(step);
}

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
    for (const Event& e : events) Deliver(e);
}

void PhysicsWorld::Deliver(const Event& event) {
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b) return;
    std::vector<ContactPoint> mirrored = event.contacts;
    for (ContactPoint& p : mirrored) p.normal = -p.normal;

    struct Side {
        Collider* self;
        Collider* other;
        const std::vector<ContactPoint>* contacts;
    };
    std::vector<Ref<Component>> receivers;  // one buffer for the up to four objects told
    for (const Side& side : {Side{a, b, &event.contacts}, Side{b, a, &mirrored}}) {
        GameObject* own = side.self->gameObject();
        Rigidbody* body = side.self->_owner.Get();
        GameObject* bodyObject = body ? body->gameObject() : nullptr;
        Collision collision;
        if (!event.key.trigger) {
            collision.collider = side.other;
            collision.thisCollider = side.self;
            collision.gameObject = side.other->gameObject();
            collision.rigidbody = side.other->_owner.Get();
            collision.contacts = *side.contacts;
        }
        for (GameObject* go : {own, bodyObject == own ? nullptr : bodyObject}) {
            if (!go || !IsLive(go)) continue;
            receivers.clear();
            for (const auto& c : go->components()) receivers.emplace_back(c.get());
            for (const Ref<Component>& ref : receivers) {
                Component* c = ref.Get();
                if (!c || !c->isActiveAndEnabled()) continue;
                if (event.key.trigger) {
                    if (event.enter)
                        CallSafely(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(side.other); });
                    else
                        CallSafely(c, "OnTriggerExit", [&] { c->OnTriggerExit(side.other); });
                } else if (event.enter) {
                    CallSafely(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
                } else {
                    CallSafely(c, "OnCollisionExit", [&] { c->OnCollisionExit(collision); });
                }
            }
        }
    }
}

// ------------------------------------------------------------------ queries

btTransform PhysicsWorld::ShapeWorldTransform(const Collider* c) const {
    if (c->_object) return c->_object->getWorldTransform();
    const Rigidbody* owner = c->_owner.Get();
    if (owner->_solids.size() == 1) return owner->_body->getWorldTransform();
    return owner->_body->getWorldTransform() * owner->_compound->getChildTransform(c->_childIndex);
}

float PhysicsWorld::DistanceTo(const Collider* c, const glm::vec3& point) const {
    const glm::vec3 local = ToGlm(ShapeWorldTransform(c).invXform(ToBt(point)));
    return glm::length(c->ClosestLocal(local, c->_scale) - local);
}

bool PhysicsWorld::WorldBounds(const Collider* c, glm::vec3& min, glm::vec3& max) {
    if (_dirty) Sync();
    if (!c->_inWorld || !c->_shape || (!c->_object && c->_childIndex < 0)) return false;
    btVector3 mn, mx;
    c->_shape->getAabb(ShapeWorldTransform(c), mn, mx);
    min = ToGlm(mn);
    max = ToGlm(mx);
    return true;
}

float PhysicsWorld::WorldReach(const glm::vec3& origin) const {
    btVector3 mn, mx;
    _broadphase->getBroadphaseAabb(mn, mx);
    const glm::vec3 far = glm::max(glm::abs(ToGlm(mx) - origin), glm::abs(ToGlm(mn) - origin));
    return glm::length(far) + 1.0f;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z) || !std::isfinite(length))
        return false;
    if (_dirty) {
        Sync();
    } else {
        // Bodies moved by hand since the step are where their objects are.
        for (Rigidbody* b : _bodies)
            if (b->_inWorld) PlaceBody(b);
    }
    // An unlimited ray ends just past everything in the world.
    const float reach = std::min(maxDistance, WorldReach(origin));
    const glm::vec3 d = direction / length;
    RayQuery query(*this, origin, d, reach);
    _broadphase->rayTest(ToBt(origin), ToBt(origin + d * reach), query);
    if (!query.hit) return false;
    if (hit) {
        hit->distance = query.m_lambda_max;
        hit->point = origin + d * query.m_lambda_max;
        hit->normal = glm::normalize(query.normal);
        hit->collider = query.hit;
        hit->transform = query.hit->transform();
        hit->rigidbody = query.hit->_owner.Get();
    }
    return true;
}

}  // namespace Engine
