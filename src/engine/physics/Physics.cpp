/*
 * Forwards static physics calls to the current world's PhysicsWorld, looked up afresh on every
 * call, so nothing is cached here across a change of world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

namespace {
PhysicsWorld* CurrentPhysics() {
    World* world = World::CurrentOrNull();
    return world ? &world->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance) {
    PhysicsWorld* physics = CurrentPhysics();
    // With no current world this counts as a miss, and `hit` is left untouched.
    return physics && physics->Raycast(origin, direction, maxDistance, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    PhysicsWorld* physics = CurrentPhysics();
    return physics && physics->Raycast(origin, direction, maxDistance, nullptr);
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* physics = CurrentPhysics();
    return physics ? physics->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& g) {
    // With no current world the value is dropped, not kept for a later one.
    if (PhysicsWorld* physics = CurrentPhysics()) physics->SetGravity(g);
}

}  // namespace Engine
