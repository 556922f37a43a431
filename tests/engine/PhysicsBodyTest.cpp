// Bodies: velocity set directly, gravity, the kinematic switch, forces and
// explosions, transforms in both directions, and bit-for-bit repeatability.

#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsFixtures.h"
#include "TestWorld.h"
#include "engine/physics/internal/PhysicsWorld.h"

using namespace Engine;
using namespace PhysicsFixtures;

namespace {
// Frame length in seconds, equal to the physics step that the expected values assume, so one Frame
// call advances the bodies by one step.
constexpr double kStep = 0.02;

// The last argument of MakeBox is the full edge length, so the crate's faces lie 0.1 from its
// centre; the explosion distances below depend on that.
Rigidbody* MakeCrate(const std::string& name, glm::vec3 position, float mass = 1.0f) {
    BoxCollider* box = MakeBox(name, position, {0.2f, 0.2f, 0.2f});
    auto* body = box->gameObject()->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}
}  // namespace

TEST(PhysicsBodies, VelocitySetEveryStepMovesExactly) {
    TestWorld tw;
    Rigidbody* racer = MakeRacer("Racer", {0, 5, 0});
    racer->SetUseGravity(false);
    racer->gameObject()->AddComponent<Driver>()->velocity = {0, 0, 2};
    tw.Run(1.0, kStep);
    // 50 steps of 0.02 s at 2 units per second give 2. Gravity is off, so the height must stay at
    // 5.
    EXPECT_NEAR(racer->transform()->position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(racer->transform()->position().y, 5.0f, 1e-6f);
    // Compared exactly, as the racer must not pick up even a rounding error of rotation.
    EXPECT_EQ(racer->transform()->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(racer->velocity().z, 2.0f, 1e-6f);
}

TEST(PhysicsBodies, GravityFallsAndCanBeSwitchedOff) {
    TestWorld tw;
    Rigidbody* falling = MakeCrate("Falling", {0, 10, 0});
    Rigidbody* floating = MakeCrate("Floating", {5, 10, 0});
    floating->SetUseGravity(false);
    tw.Run(1.0, kStep);
    // The formula gives a fall of 4.905. Stepping velocity before position gives 9.81 x 0.0004 x
    // 1275 = 5.003 instead, about 0.1 more, so the tolerance has to be wider than that.
    EXPECT_NEAR(falling->transform()->position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 10.0f);

    Physics::SetGravity({0, 0, 0});
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f));
    const float y = falling->transform()->position().y;
    // Removing gravity does not stop a moving body; without this reset it would go on falling at
    // 9.81 units per second.
    falling->SetVelocity({0, 0, 0});
    tw.Run(0.5, kStep);
    EXPECT_FLOAT_EQ(falling->transform()->position().y, y);
}

TEST(PhysicsBodies, KinematicSwitchAtRunTime) {
    TestWorld tw;
    Rigidbody* piece = MakeCrate("Piece", {0, 3, 0});
    piece->SetKinematic(true);
    tw.Run(0.5, kStep);
    EXPECT_FLOAT_EQ(piece->transform()->position().y, 3.0f);

    piece->SetKinematic(false);
    tw.Run(0.5, kStep);
    // Half a second from rest drops it by about 1.23, from 3 to roughly 1.77.
    EXPECT_LT(piece->transform()->position().y, 2.0f);

    // Kinematic again: it follows its transform and pushes what it meets.
    piece->SetKinematic(true);
    piece->transform()->SetPosition({0, 0, 0});
    Rigidbody* crate = MakeCrate("Crate", {0.5f, 0, 0});
    crate->SetUseGravity(false);
    // Lets the body take over the position set on its transform, since the loop below starts from
    // the body's own position.
    tw.Frame(kStep);
    for (int i = 0; i < 20; ++i) {
        // The target is relative to the current position, so each frame adds 0.05 and 20 frames
        // carry the piece to x = 1.
        piece->MovePosition(piece->position() + glm::vec3(0.05f, 0, 0));
        tw.Frame(kStep);
    }
    EXPECT_NEAR(piece->transform()->position().x, 1.0f, 1e-4f);
    // Both boxes are 0.2 wide, so their centres end at least about 0.2 apart, with the crate near
    // 1.2; the limit of 1.1 leaves room for contact softness.
    EXPECT_GT(crate->transform()->position().x, 1.1f);
}

TEST(PhysicsBodies, ExplosionPushesOnceAndFadesWithDistance) {
    TestWorld tw;
    Physics::SetGravity({0, 0, 0});
    const glm::vec3 centre(0, 1, 0);
    // Its nearest face touches the centre, so d = 0 and the full strength applies: 300 x 0.02 = 6.
    Rigidbody* near = MakeCrate("Near", centre + glm::vec3(0.1f, 0, 0));
    // The face is 0.2 away, half the radius of 0.4, and the mass is 2: 300 x 0.5 / 2 x 0.02 = 1.5,
    // directed towards negative z.
    Rigidbody* mid = MakeCrate("Mid", centre + glm::vec3(0, 0, -0.3f), 2.0f);
    // The nearest face is 0.5 away, outside the radius, so this crate must not move at all.
    Rigidbody* far = MakeCrate("Far", centre + glm::vec3(0.6f, 0, 0));
    tw.Frame(kStep);
    for (Rigidbody* b : {near, mid, far}) b->AddExplosionForce(300, centre, 0.4f, 0);
    tw.Frame(kStep);
    // A force for one step: velocity change = strength x (1 - d / R) / mass x dt,
    // d measured to the nearest face of the 0.2 m crates.
    EXPECT_NEAR(near->velocity().x, 300 * 1.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(mid->velocity().z, -300 * 0.5f / 2 * 0.02f, 1e-3f);
    EXPECT_EQ(far->velocity(), glm::vec3(0.0f));
    const glm::vec3 v = near->velocity();
    tw.Frame(kStep);
    // The force acts for a single step; if it were not cleared, the velocity would grow again in
    // this frame.
    EXPECT_NEAR(glm::length(near->velocity() - v), 0.0f, 1e-5f);

    // The upward modifier lowers the apparent centre: the push lifts.
    near->AddExplosionForce(300, centre, 0.4f, 1.0f);
    tw.Frame(kStep);
    EXPECT_GT(near->velocity().y, 1.0f);
}

TEST(PhysicsBodies, ForceModes) {
    TestWorld tw;
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // for 10 units on a 2 kg body, one 0.02 s step
    };
    // Force: 10 / 2 x 0.02 = 0.1. Acceleration ignores the mass: 10 x 0.02 = 0.2. Impulse ignores
    // the step: 10 / 2 = 5. VelocityChange ignores both and gives 10.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        Rigidbody* body = MakeCrate("Body", {0, 0, 0}, 2.0f);
        body->AddForce({10, 0, 0}, c.mode);
        tw.Frame(kStep);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
        Destroy(body->gameObject());
        // Destruction waits for the end of a frame; without this one the next body would be
        // created inside the old one at the same spot.
        tw.Frame(kStep);
    }
}

TEST(PhysicsBodies, TransformsSyncBothWays) {
    TestWorld tw;
    Physics::SetGravity({0, 0, 0});
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    Rigidbody* body = MakeCrate("Child", {10, 0, 0});
    body->transform()->SetParent(holder->transform());
    body->SetVelocity({0, 0, 1});
    tw.Run(1.0, kStep);
    // Written back through the parent.
    EXPECT_NEAR(body->transform()->localPosition().z, 1.0f, 1e-4f);
    EXPECT_NEAR(body->transform()->position().x, 10.0f, 1e-4f);

    // Teleported by hand: the body carries on from the new place.
    body->transform()->SetPosition({0, 0, 0});
    tw.Frame(kStep);
    EXPECT_NEAR(body->transform()->position().z, 0.02f, 1e-4f);
    EXPECT_NEAR(body->position().z, 0.02f, 1e-4f);
    // Carried by its holder, moved by hand: the body goes along.
    holder->transform()->SetPosition({10, 0, 5});
    tw.Frame(kStep);
    EXPECT_NEAR(body->position().z, 5.04f, 1e-4f);

    // A free body turns, and the turn reaches its transform.
    body->SetAngularVelocity({0, 1, 0});
    tw.Run(0.5, kStep);
    EXPECT_NEAR(glm::angle(body->transform()->rotation()), 0.5f, 1e-3f);
    body->SetFreezeRotation(true);
    const glm::quat frozen = body->transform()->rotation();
    tw.Run(0.5, kStep);
    EXPECT_EQ(body->transform()->rotation(), frozen);
}

// A body's write-back moves everything below its object. A body carried
// below still follows it, and a part moved by hand after a step is still
// placed on the next one.
TEST(PhysicsBodies, WhatRidesAMovingBodyFollowsItAndItsOwnMoves) {
    TestWorld tw;
    Physics::SetGravity({0, 0, 0});
    Rigidbody* racer = MakeRacer("Racer", {0, 0, 0});
    racer->gameObject()->AddComponent<Driver>()->velocity = {0, 0, 1};
    Rigidbody* carried = MakeCrate("Carried", {0, 2, 0});
    carried->transform()->SetParent(racer->transform());
    BoxCollider* sensor = MakeBox("Sensor", {0, 0, 1}, {0.2f, 0.2f, 0.2f}, racer->transform());
    sensor->SetTrigger(true);
    tw.Run(1.0, kStep);
    // Each step starts with the carried body where the last one left its
    // object.
    EXPECT_NEAR(racer->transform()->position().z, 1.0f, 1e-4f);
    EXPECT_NEAR(carried->position().z, 0.98f, 1e-4f);
    EXPECT_NEAR(carried->transform()->position().z, 1.0f, 1e-4f);

    sensor->transform()->SetLocalPosition({0, 0, 2});
    tw.Frame(kStep);
    // Placed where the step began: on the racer at 1.0, two ahead.
    EXPECT_NEAR((sensor->boundsMin().z + sensor->boundsMax().z) * 0.5f, 3.0f, 1e-4f);
}

TEST(PhysicsBodies, RunsRepeatBitForBit) {
    auto run = [] {
        TestWorld tw;
        for (int i = 0; i < 10; ++i) MakeBox("Seg" + std::to_string(i), {0, -0.1f * i, 4.0f * i}, {3, 1, 4});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 3; ++i) {
            Rigidbody* racer = MakeRacer("Racer" + std::to_string(i), {i - 1.0f, 0.6f, 0});
            racer->gameObject()->AddComponent<Driver>()->velocity = {0.1f * i, -0.5f, 2.0f + i};
            bodies.push_back(racer);
        }
        for (int i = 0; i < 4; ++i)
            bodies.push_back(MakeCrate("Debris" + std::to_string(i), {0.3f * i, 1.0f, 6.0f}));
        tw.Run(0.5, kStep);
        for (size_t i = 3; i < bodies.size(); ++i)
            bodies[i]->AddExplosionForce(300, {0, 0.9f, 6.0f}, 1.0f, 0.2f);
        tw.Run(3.0, kStep);
        std::vector<float> state;
        for (Rigidbody* b : bodies) {
            const glm::vec3 p = b->transform()->position();
            const glm::quat q = b->transform()->rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return state;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(PhysicsBodies, ReparentedColliderJoinsAndLeavesTheBody) {
    TestWorld tw;
    Physics::SetGravity({0, 0, 0});
    Rigidbody* body = MakeCrate("Body", {0, 0, 0});
    BoxCollider* bumper = MakeBox("Bumper", {0, 0, 2}, {1, 1, 1});
    tw.Frame(kStep);
    // Neither the box nor a parent has a body yet, so it stands as a static collider.
    EXPECT_EQ(bumper->attachedRigidbody(), nullptr);

    // Reparenting keeps the world position, so the bumper stays 2 ahead of the body and then
    // travels with it.
    bumper->transform()->SetParent(body->transform());
    body->SetVelocity({1, 0, 0});
    tw.Run(1.0, kStep);
    EXPECT_EQ(bumper->attachedRigidbody(), body);
    EXPECT_NEAR(bumper->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(bumper->boundsMin().x, 0.5f, 1e-3f);  // its volume went along

    bumper->transform()->SetParent(nullptr);
    tw.Run(1.0, kStep);
    EXPECT_EQ(bumper->attachedRigidbody(), nullptr);
    EXPECT_NEAR(bumper->boundsMin().x, 0.5f, 1e-3f);  // static again, left behind
    // The body keeps its velocity of 1 through the detachment and covers a second unit, while the
    // bumper stays where it was released.
    EXPECT_NEAR(body->transform()->position().x, 2.0f, 1e-3f);
}
