#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
struct btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btTransform;
class btCollisionObject;

namespace Engine {

// What each Bullet collision object points back to: the body it belongs to
// (or follows) and, for an object of its own, the collider it stands for.
struct PhysicsTag {
    Rigidbody* owner = nullptr;    // nullptr: static
    Collider* collider = nullptr;  // nullptr: a body's compound
    bool trigger = false;
    bool dynamic = false;  // a non-kinematic body's compound
};

// The physics world of one game world: owns the Bullet world, brings it up to
// date with the objects before each fixed step, steps it, writes dynamic
// bodies back to their transforms and hands out contact and trigger changes
// after the step. Created on first use by any collider or body.
class PhysicsWorld final : public IWorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    void AfterFixedStep() override;
    void OnComponentDestroyed(Component* component) override;

    glm::vec3 gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& g);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit);

    // Pairs touching after the last step (solid contacts and trigger overlaps).
    int TouchingPairCount() const { return static_cast<int>(_touching.size()); }
    // Seconds spent inside Bullet's own step so far: what a bare Bullet world
    // would have cost for the same steps (the benchmarks' yardstick).
    double BulletSeconds() const { return _bulletSeconds; }

    // For the components.
    void Add(Rigidbody* body);
    void Add(Collider* collider);
    void MarkDirty() { _dirty = true; }
    void BodyEnabled(Rigidbody* body);
    void BodyDisabled(Rigidbody* body);
    void ColliderDisabled(Collider* collider);
    void ApplyMass(Rigidbody* body);
    void ApplyGravity(Rigidbody* body);
    void ApplyRotationLock(Rigidbody* body);
    Rigidbody* FindOwner(const Collider* collider) const;
    bool WorldBounds(const Collider* collider, glm::vec3& min, glm::vec3& max);
    // Where the body's own origin sits in its object's frame, and the
    // object's pose as the body has it.
    static btTransform Offset(const Rigidbody* body);
    static void SetOffset(Rigidbody* body, const glm::vec3& position, const glm::quat& rotation);
    static btTransform ObjectPose(const Rigidbody* body);

private:
    struct PairKey {
        Collider* a;
        Collider* b;
        int64_t idA, idB;  // instance ids: a stable order for dispatch
        bool trigger;
        bool operator<(const PairKey& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    // A run of one manifold's points that touch the same pair of colliders.
    // The points themselves are read only for a pair that begins touching.
    struct Touch {
        PairKey key;
        int manifold;
        int first, last;  // the run's points: [first, last)
        bool swapped;     // a is the manifold's body 1
        uint32_t found;   // its place among the step's runs: the order within a pair
        bool operator<(const Touch& o) const { return key < o.key || (!(o.key < key) && found < o.found); }
    };
    struct Event {
        PairKey key;
        Ref<Collider> a, b;
        bool enter;
        std::vector<ContactPoint> contacts;  // as seen from a
    };

    // What the world keeps of an object with colliders or bodies: its
    // transform reports moves to `_moved` (Transform::ReportChangesTo), and a
    // sync looks only at the colliders of the objects there.
    struct Watched {
        std::vector<Collider*> colliders;
        std::vector<Rigidbody*> bodies;
    };

    void Sync();
    void TakeMoves(bool everyCollider);
    Watched& Watch(Transform* transform);
    static Watched& WatchedOf(const Transform* transform);  // of a transform this world watches
    void Unwatch(Transform* transform);
    void SyncBody(Rigidbody* body);
    void RefreshCollider(Collider* collider);
    void PlaceCollider(Collider* collider);
    void RebuildShape(Collider* collider, const glm::vec3& scale);
    void RebuildCompound(Rigidbody* body);
    void PlaceBody(Rigidbody* body);
    static bool HasPending(const Rigidbody* body);
    void ApplyPendingForces(Rigidbody* body);
    void JoinOwner(Collider* collider);
    void LeaveOwner(Collider* collider);
    void AddOwnObject(Collider* collider);
    void RemoveOwnObject(Collider* collider);
    void RemoveBody(Rigidbody* body);
    void WriteBack();
    void TakeOwnReports(const Rigidbody* body, size_t from);
    void GatherTouches();
    void EndTouches(Collider* collider, std::vector<Event>& out);
    void FlushNow(Collider* collider);
    void Dispatch(std::vector<Event>& events);
    void Deliver(const Event& event);
    void Unregister(Collider* collider);
    void Unregister(Rigidbody* body);
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    static bool IsOneCollider(const btCollisionObject* object);
    float DistanceTo(const Collider* collider, const glm::vec3& point) const;
    btTransform ShapeWorldTransform(const Collider* collider) const;
    float WorldReach(const glm::vec3& origin) const;

    World& _world;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    double _bulletSeconds = 0.0;
    struct PairFilter;
    struct RayQuery;
    std::unique_ptr<PairFilter> _filter;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};

    std::vector<Rigidbody*> _bodies;    // creation order
    std::vector<Collider*> _colliders;  // registration order (Collider::_order)
    uint64_t _nextOrder = 0;
    uint64_t _ownerGeneration = 1;  // bumped whenever a body comes or goes
    bool _dirty = true;             // something besides a transform changed
    // What the last look at every collider saw; a change of either makes the
    // next sync look at every collider again.
    uint64_t _syncedOwnerGeneration = 0;
    uint64_t _syncedActivity = 0;

    std::unordered_map<Transform*, Watched> _watched;
    std::vector<Transform*> _moved;
    std::vector<Collider*> _movedColliders;
    std::vector<Collider*> _followers;  // own objects riding a body, registration order

    std::vector<PairKey> _touching;  // sorted
    std::vector<Touch> _touchBuffer;
    std::vector<PairKey> _nextTouching;
    std::vector<PairKey> _ended;  // scratch of the diff: exits go after the enters
    std::vector<Event> _queued;   // exits of colliders that left the world
    std::vector<Event> _stepEvents;
    std::vector<std::unique_ptr<btCollisionShape>> _retiredShapes;
};

}  // namespace Engine
