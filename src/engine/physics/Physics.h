#pragma once

// The physics layer over Bullet. This header is the contract the game codes
// against; the implementation lives beside it.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Rigidbody;
class Collider;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // pointing from the other collider towards this one
};

// What a solid contact callback receives. "this" is the receiving side.
struct Collision {
    Collider* collider = nullptr;      // the other side's collider that was touched
    Collider* thisCollider = nullptr;  // our collider that was touched
    GameObject* gameObject = nullptr;  // the other collider's own object
    Rigidbody* rigidbody = nullptr;    // the other side's body, if any
    std::vector<ContactPoint> contacts;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body moved by the physics world. Velocity may be set directly each step.
class Rigidbody : public Component {
public:
    float mass() const;
    void SetMass(float mass);
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    bool isKinematic() const;
    void SetKinematic(bool kinematic);
    bool useGravity() const;
    void SetUseGravity(bool use);
    // Rotation is frozen for racers; free for debris.
    void SetFreezeRotation(bool freeze);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Applied once, on the next step: for a body within `radius` of `centre`,
    // a force along (body - centre) lifted by `upwardsModifier`, scaled by
    // strength x (1 - distance / radius).
    void AddExplosionForce(float strength, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f);
    glm::vec3 position() const;
    void MovePosition(const glm::vec3& position);
};

class Collider : public Component {
public:
    bool isTrigger() const;
    void SetTrigger(bool trigger);
    Rigidbody* attachedRigidbody() const;
    // Axis-aligned world bounds (for tests and debugging).
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

class BoxCollider : public Collider {
public:
    glm::vec3 center() const;
    void SetCenter(const glm::vec3& c);
    glm::vec3 size() const;
    void SetSize(const glm::vec3& s);
};

// Y-up capsule; height is the total height. A height below twice the radius
// behaves as a sphere of that radius.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center() const;
    void SetCenter(const glm::vec3& c);
    float radius() const;
    void SetRadius(float r);
    float height() const;
    void SetHeight(float h);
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
    // Closest solid hit along the ray within maxDistance; ignores trigger
    // volumes and every collider the ray starts inside.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance);
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};

}  // namespace Engine
