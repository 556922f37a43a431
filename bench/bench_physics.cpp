// Cost of one fixed physics step: three racer capsules driven along a track of
// 60 box segments, through our physics layer (sync, Bullet step, write-back,
// contact diff and dispatch) and through a bare Bullet world holding the same
// bodies, stepped the same way. The engine run reports its cost relative to
// the bare one as the counter "x_bare".

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "BenchTimer.h"
#include "TestWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace {

constexpr int kSegments = 60;
constexpr float kSegmentLength = 4.0f;
constexpr int kRacers = 3;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.2f, kHeight = 0.5f;
// Racers go back to the start after this many steps, so every run measures
// the same mixture of sliding and segment changes.
constexpr int kLap = 400;

// Segment i covers z from 4i to 4i + 4, so the 60 boxes join into a track from 0 to 240. With a
// box height of 1, the centre at y = -0.5 puts the top surface at y = 0.
glm::vec3 SegmentCentre(int i) { return {0.0f, -0.5f, kSegmentLength * (i + 0.5f)}; }
// The point is at the racer's feet, on the surface. The lanes are x = -1, 0 and 1, so a capsule of
// radius 0.2 reaches at most 1.2 and stays on the track, whose half width is 1.5.
glm::vec3 RacerStart(int i) { return {1.0f * (i - 1), 0.0f, 1.0f}; }
// The speeds are 3.0, 3.5 and 4.0 units a second. A lap is 400 steps of 0.02 s, or 8 s, so the
// fastest racer covers about 32 units and ends near z = 33, far from the end of the track.
glm::vec3 RacerVelocity(int i) { return {0.0f, 0.0f, 3.0f + 0.5f * i}; }

// Written by BM_BareBulletStep and read by BM_EngineStep, so the bare benchmark has to be
// registered, and so run, first. It stays 0 when a filter leaves the bare run out.
double g_bareNanosPerStep = 0.0;

void BM_BareBulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounding boxes of active objects only. The segments are put to
    // sleep below for this reason; left active, all 60 would be updated in every step.
    world.setForceUpdateAllAabbs(false);

    btBoxShape segmentShape(btVector3(1.5f, 0.5f, kSegmentLength * 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> segments;
    for (int i = 0; i < kSegments; ++i) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&segmentShape);
        const glm::vec3 c = SegmentCentre(i);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get());
        segments.push_back(std::move(object));
    }
    // Bullet takes the length of the cylinder between the two end spheres, not the full height:
    // 0.5 - 2 * 0.2 = 0.1.
    btCapsuleShape capsule(kRadius, kHeight - 2 * kRadius);
    btVector3 inertia;
    capsule.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> racers;
    auto place = [&](btRigidBody& body, int i) {
        // A Bullet body's origin is the centre of its capsule, so the feet position is raised by
        // half the height, 0.25. The engine run gets the same pose through the collider's centre.
        const glm::vec3 p = RacerStart(i) + glm::vec3(0.0f, kHeight * 0.5f, 0.0f);
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body.setInterpolationWorldTransform(body.getWorldTransform());
    };
    for (int i = 0; i < kRacers; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setAngularFactor(0.0f);
        // Keeps the racers from falling asleep, so each step simulates all three.
        body->setActivationState(DISABLE_DEACTIVATION);
        place(*body, i);
        world.addRigidBody(body.get());
        racers.push_back(std::move(body));
    }

    int64_t steps = 0;
    const BenchTimer timer;
    for (auto _ : state) {
        // Also true at step 0. Placing a body leaves its velocity alone, but the loop below sets
        // that before every step.
        if (steps % kLap == 0)
            for (int i = 0; i < kRacers; ++i) place(*racers[i], i);
        for (int i = 0; i < kRacers; ++i) {
            const glm::vec3 v = RacerVelocity(i);
            racers[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
        }
        // With zero substeps allowed, Bullet makes one step of exactly the time passed in, with no
        // accumulator or interpolation, so one iteration is one step.
        world.stepSimulation(kStep, 0, kStep);
        // Read what the engine layer reads: every body's pose and every manifold.
        for (auto& body : racers) benchmark::DoNotOptimize(body->getWorldTransform().getOrigin());
        int points = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            points += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        benchmark::DoNotOptimize(points);
        ++steps;
    }
    g_bareNanosPerStep = timer.NanosPer(steps);
    // The world does not own its objects, and the vectors, declared after it, are destroyed before
    // it. Removing everything here keeps the world's destructor from reaching freed bodies.
    for (auto& body : racers) world.removeRigidBody(body.get());
    for (auto& object : segments) world.removeCollisionObject(object.get());
}
BENCHMARK(BM_BareBulletStep);

void BM_EngineStep(benchmark::State& state) {
    TestWorld tw;
    auto* level = Engine::GameObject::Create("Level");
    for (int i = 0; i < kSegments; ++i) {
        auto* segment = Engine::GameObject::Create("Segment", level->transform());
        segment->transform()->SetPosition(SegmentCentre(i));
        segment->AddComponent<Engine::BoxCollider>()->SetSize({3.0f, 1.0f, kSegmentLength});
    }
    std::vector<Engine::Rigidbody*> racers;
    for (int i = 0; i < kRacers; ++i) {
        auto* go = Engine::GameObject::Create("Racer");
        go->transform()->SetPosition(RacerStart(i));
        auto* body = go->AddComponent<Engine::Rigidbody>();
        body->SetFreezeRotation(true);
        auto* shape = go->AddComponent<Engine::CapsuleCollider>();
        shape->SetRadius(kRadius);
        shape->SetHeight(kHeight);
        shape->SetCenter({0.0f, kHeight * 0.5f, 0.0f});
        racers.push_back(body);
    }
    Engine::PhysicsWorld& physics = tw.world.GetSystem<Engine::PhysicsWorld>();

    int64_t steps = 0;
    const BenchTimer timer;
    for (auto _ : state) {
        if (steps % kLap == 0)
            for (int i = 0; i < kRacers; ++i) racers[i]->transform()->SetPosition(RacerStart(i));
        for (int i = 0; i < kRacers; ++i) racers[i]->SetVelocity(RacerVelocity(i));
        // The two calls are made directly, in this order, rather than through a whole frame, so
        // the time covers the physics layer and not the rest of the world's update.
        physics.FixedStep(kStep);
        physics.AfterFixedStep();
        ++steps;
    }
    const double nanos = timer.NanosPer(steps);
    // For example, 1200 ns against 1000 ns for the bare step gives 1.2. The check avoids dividing
    // by zero when the bare benchmark has not run.
    if (g_bareNanosPerStep > 0.0) state.counters["x_bare"] = nanos / g_bareNanosPerStep;
    state.counters["touching"] = physics.TouchingPairCount();
}
BENCHMARK(BM_EngineStep);

// A racer's downward ray from the base of its own capsule, unlimited: the
// query the forms make every step (its own capsule and any trigger skipped).
void BM_EngineRaycastDown(benchmark::State& state) {
    TestWorld tw;
    for (int i = 0; i < kSegments; ++i) {
        auto* segment = Engine::GameObject::Create("Segment");
        segment->transform()->SetPosition(SegmentCentre(i));
        segment->AddComponent<Engine::BoxCollider>()->SetSize({3.0f, 1.0f, kSegmentLength});
    }
    auto* go = Engine::GameObject::Create("Racer");
    // The feet are 2 units above the surface, and gravity is turned off below so that they stay
    // there; the distance counter should therefore read about 2. z = 100 is the seam between
    // segments 24 and 25.
    go->transform()->SetPosition({0.0f, 2.0f, 100.0f});
    auto* body = go->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* shape = go->AddComponent<Engine::CapsuleCollider>();
    shape->SetRadius(kRadius);
    shape->SetHeight(kHeight);
    shape->SetCenter({0.0f, kHeight * 0.5f, 0.0f});
    tw.Frame(kStep);
    const glm::vec3 origin = go->transform()->position();
    Engine::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, hit,
                                                          std::numeric_limits<float>::infinity()));
    }
    state.counters["distance"] = hit.distance;
}
BENCHMARK(BM_EngineRaycastDown);

}  // namespace

BENCHMARK_MAIN();
