#pragma once

// The physics layer over Bullet. This header is the contract the game codes
// against; the implementation lives beside it (PhysicsWorld steps Bullet in
// the fixed step and hands out contact and trigger callbacks after it).
//
// Rules the game relies on:
// - A collider moves with the nearest Rigidbody on its object or above it. A
//   solid collider becomes part of that body's shape; a trigger stays its own
//   non-solid volume that follows the body. A collider with no body above it
//   is static.
// - Callbacks of a fixed step arrive after it, before the next Update, in a
//   deterministic order, on the components of the collider's object and of
//   its body's object (when they differ). A collider that is disabled or whose
//   object is deactivated leaves the world at once; its exits arrive after the
//   next step. A destroyed collider ends its contacts at once: the other side
//   hears the exit while the destroyed object still answers. (An object
//   waiting for its destruction takes no part in steps or ray casts.)
// - Solid contacts need a dynamic body on one side; trigger overlaps need a
//   body (of any kind) on one side. Colliders of the same body never touch.
// - Ray casts ignore triggers and every collider they start inside (or on).
//   They see what was added or changed this frame and bodies moved by hand;
//   a static object moved by hand is seen after the next step.
// - Colliders scale with their object's world scale.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
class btCollisionObject;

namespace Engine {

class Rigidbody;
class Collider;
class PhysicsWorld;
struct PhysicsTag;
class TransformChain;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // pointing from the other collider towards this one
    float separation = 0.0f;  // negative while the shapes overlap
};

// What a solid contact callback receives. "this" is the receiving side.
struct Collision {
    Collider* collider = nullptr;        // the other side's collider that was touched
    Collider* thisCollider = nullptr;    // our collider that was touched
    GameObject* gameObject = nullptr;    // the other collider's own object
    Rigidbody* rigidbody = nullptr;      // the other side's body, if any
    std::vector<ContactPoint> contacts;  // empty on exit
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body moved by the physics world. Velocity may be set directly each step.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float mass);  // kilograms; clamped to at least 1e-7
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);  // radians per second
    bool isKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // Rotation is frozen for racers; free for debris.
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    // Force and Acceleration act during the next step only; Impulse and
    // VelocityChange change the velocity before it. Kinematic bodies ignore
    // forces.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Applied once, on the next step: for a body whose colliders come within
    // `radius` of `centre`, a force along (body - centre) lifted by
    // `upwardsModifier`, scaled by strength x (1 - distance / radius), the
    // distance taken to the nearest point of the body's colliders. A radius
    // of 0 reaches everywhere.
    void AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                           float upwardsModifier = 0.0f);
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves the body (and its object) to `position` on the next step; a
    // kinematic body pushes what lies in its way.
    void MovePosition(const glm::vec3& position);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _freezeRotation = false;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    glm::vec3 _pendingForce{0.0f};    // newtons, for the next step
    glm::vec3 _pendingImpulse{0.0f};  // newton-seconds, before the next step
    struct Explosion {
        float strength, radius, upwards;
        glm::vec3 centre;
    };
    std::vector<Explosion> _explosions;
    bool _hasMoveTarget = false;
    glm::vec3 _moveTarget{0.0f};

    // Bullet side, owned here and managed by PhysicsWorld.
    std::unique_ptr<PhysicsTag> _tag;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btRigidBody> _body;
    // The solid colliders that make up the body's shape, in creation order.
    // One alone is the body's shape itself, its centre the body's origin;
    // several sit in the compound around the object's origin.
    std::vector<Collider*> _solids;
    glm::vec3 _offsetPosition{0.0f};  // the body's origin in the object's frame
    glm::quat _offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The offset's inverse as Bullet works it out, kept beside it: the
    // object's pose is read for every body every step.
    glm::mat4 _inverseOffset{1.0f};
    bool _inWorld = false;
    bool _compoundDirty = true;
    bool _modeDirty = true;                  // kinematic switched: re-enter the world
    std::unique_ptr<TransformChain> _chain;  // the object's transforms as last synced
    bool _moveReported = false;              // its object reported a move since the last sync
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // The body this collider moves with: the nearest enabled Rigidbody on its
    // object or above it (nullptr: static).
    Rigidbody* attachedRigidbody() const;
    // Axis-aligned world bounds of the collision volume (for tests and
    // debugging); zero while the collider is not in the world.
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    // The shape in the object's local frame, scaled by `scale`, centred on
    // the collider's own centre (which the world applies separately).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;
    virtual glm::vec3 LocalCenter() const = 0;
    // The point of the volume closest to `localPoint` (the point itself when
    // inside), both relative to the shape's centre and rotation.
    virtual glm::vec3 ClosestLocal(const glm::vec3& localPoint, const glm::vec3& scale) const = 0;
    // Where a ray from `origin` along the unit `direction` (in the shape's
    // frame) enters the volume within `maxDistance`; false when it misses or
    // starts inside (or on the surface).
    virtual bool RayLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          const glm::vec3& scale, float& distance, glm::vec3& normal) const = 0;
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    uint64_t _order = 0;  // registration order in the world
    bool _isTrigger = false;

    // Bullet side, managed by PhysicsWorld.
    Ref<Rigidbody> _owner;  // the body it rides while in the world
    bool _hasOwner = false;
    uint64_t _ownerGeneration = 0;
    std::unique_ptr<PhysicsTag> _tag;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // own object: static, or a trigger
    int _childIndex = -1;                        // index in the owner's shape; -1: not in it
    bool _inWorld = false;
    bool _shapeDirty = true;
    glm::vec3 _scale{1.0f};
    // Pose of the shape in the owner's frame (in the world for a static one).
    glm::vec3 _relativePosition{0.0f};
    glm::quat _relativeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat4 _relativePose{1.0f};  // the two as Bullet has them, for a trigger that follows its body
    std::unique_ptr<TransformChain> _chain;  // the object's transforms as last synced
};

class BoxCollider : public Collider {
public:
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& c);
    glm::vec3 size() const { return _size; }
    void SetSize(const glm::vec3& s);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    glm::vec3 LocalCenter() const override { return _center; }
    glm::vec3 ClosestLocal(const glm::vec3& localPoint, const glm::vec3& scale) const override;
    bool RayLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  const glm::vec3& scale, float& distance, glm::vec3& normal) const override;

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

// Y-up capsule; height is the total height. A height below twice the radius
// behaves as a sphere of that radius.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);
    float height() const { return _height; }
    void SetHeight(float h);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
    glm::vec3 LocalCenter() const override { return _center; }
    glm::vec3 ClosestLocal(const glm::vec3& localPoint, const glm::vec3& scale) const override;
    bool RayLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  const glm::vec3& scale, float& distance, glm::vec3& normal) const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;
};

class Physics {
public:
    // Closest solid hit along the ray within maxDistance (infinity for no
    // limit); ignores trigger volumes and every collider the ray starts inside.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance);
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};

}  // namespace Engine
