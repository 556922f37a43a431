// Cost of the race simulation, headless: one fixed step of three racers on a
// 60-segment track (the whole frame: racers, forms and their sensing, blends,
// contacts, physics), a whole race from the start to the third finisher, and
// a bare Bullet world holding the same bodies stepped the same way. The race
// step reports its cost relative to the bare one as the counter "x_bare".

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchTimer.h"
#include "RaceKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/control/RaceManager.h"
#include "game/race/PlayerController.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

constexpr int kSegments = 60;
constexpr float kSegmentLength = 6.0f;
constexpr double kStep = 0.02;  // one fixed step per frame
const std::vector<ANIMAL_TYPE> kForms = {ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH, ANIMAL_TYPE::ELEPHANT};

// Land, water, sand and snow in turn, with an obstacle for the elephant on
// every fifth segment.
LevelTemplate SixtySegments() {
    const SPEED_TYPE cycle[] = {SPEED_TYPE::LAND, SPEED_TYPE::WATER, SPEED_TYPE::SAND,
                                SPEED_TYPE::LAND, SPEED_TYPE::SNOW,  SPEED_TYPE::WATER};
    std::vector<SegmentTemplate> segments;
    for (int i = 0; i < kSegments; ++i) {
        SegmentTemplate s = Segment(cycle[i % 6], kSegmentLength);
        if (i % 5 == 4 && s.surface == SPEED_TYPE::LAND) {
            ObstacleTemplate rock;
            rock.at = kSegmentLength * 0.5f;
            rock.suitable = {ANIMAL_TYPE::ELEPHANT};
            s.obstacles.push_back(rock);
        }
        segments.push_back(s);
    }
    return Track(kForms, segments);
}

// The player's autopilot: the fastest form for the segment ahead, the
// elephant when an obstacle holds it up.
void Autopilot(RaceKit& kit) {
    PlayerController& p = kit.Player();
    if (p.PendingObstacle()) {
        p.UpdateModelIndex(2, false);
        return;
    }
    const float z = p.transform()->position().z + 1.0f - kit.level.start;
    const int index = static_cast<int>(z / kSegmentLength);
    if (index < 0 || index >= kSegments) return;
    const SegmentTemplate& s = kit.level.segments[static_cast<size_t>(index)];
    p.UpdateModelIndex(s.surface == SPEED_TYPE::WATER ? 1 : 0, false);
}

bool AllFinished(const RaceKit& kit) { return kit.race->ListFinished().size() == kit.racers.size(); }

void Restart(RaceKit& kit) {
    kit.Reload(kForms);
    kit.Start();
}

double g_bareNanosPerStep = 0.0;

// The bodies of a race, copied into a plain Bullet world: every solid box of
// the level as a static object, every racer as a frozen-rotation capsule.
class BareRaceWorld {
public:
    explicit BareRaceWorld(RaceKit& kit)
        : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_solver, &_configuration) {
        _world.setGravity(btVector3(0, -9.81f, 0));
        _world.setForceUpdateAllAabbs(false);
        for (Engine::BoxCollider* box : kit.levelRoot->GetComponentsInChildren<Engine::BoxCollider>()) {
            if (box->isTrigger() || !box->enabled()) continue;
            const glm::vec3 half = box->size() * box->transform()->lossyScale() * 0.5f;
            const glm::vec3 centre = box->transform()->TransformPoint(box->center());
            const glm::quat q = box->transform()->rotation();
            auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(
                btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(centre.x, centre.y, centre.z)));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            _world.addCollisionObject(object.get());
            _shapes.push_back(std::move(shape));
            _statics.push_back(std::move(object));
        }
        for (PlayerController* p : kit.racers) {
            Engine::CapsuleCollider* c = p->Capsule();
            auto shape = std::make_unique<btCapsuleShape>(c->radius(), c->height() - 2.0f * c->radius());
            btVector3 inertia;
            shape->calculateLocalInertia(p->Body()->mass(), inertia);
            btRigidBody::btRigidBodyConstructionInfo info(p->Body()->mass(), nullptr, shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setAngularFactor(0.0f);
            body->setActivationState(DISABLE_DEACTIVATION);
            _world.addRigidBody(body.get());
            _starts.push_back(p->transform()->position() + c->center());
            _shapes.push_back(std::move(shape));
            _racers.push_back(std::move(body));
        }
        Place();
    }
    ~BareRaceWorld() {
        for (auto& body : _racers) _world.removeRigidBody(body.get());
        for (auto& object : _statics) _world.removeCollisionObject(object.get());
    }

    void Place() {
        for (size_t i = 0; i < _racers.size(); ++i) {
            const glm::vec3 p = _starts[i];
            _racers[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            _racers[i]->setInterpolationWorldTransform(_racers[i]->getWorldTransform());
        }
    }
    // One step with the velocities the racers had in the same step of a race.
    void Step(const std::vector<glm::vec3>& velocities) {
        for (size_t i = 0; i < _racers.size(); ++i) {
            const glm::vec3& v = velocities[i];
            _racers[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
        }
        _world.stepSimulation(static_cast<btScalar>(kStep), 0, static_cast<btScalar>(kStep));
        // What the engine layer reads back: every body's pose and every manifold.
        for (auto& body : _racers) benchmark::DoNotOptimize(body->getWorldTransform().getOrigin());
        int points = 0;
        for (int m = 0; m < _dispatcher.getNumManifolds(); ++m)
            points += _dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        benchmark::DoNotOptimize(points);
    }

private:
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _statics;
    std::vector<std::unique_ptr<btRigidBody>> _racers;
    std::vector<glm::vec3> _starts;
};

// Records a whole race's body velocities, step by step, for the bare world.
std::vector<std::vector<glm::vec3>> RecordVelocities(RaceKit& kit) {
    std::vector<std::vector<glm::vec3>> trace;
    while (!AllFinished(kit) && trace.size() < 60 * 200) {
        Autopilot(kit);
        kit.tw.Frame(kStep);
        std::vector<glm::vec3> step;
        for (PlayerController* p : kit.racers) step.push_back(p->Body()->velocity());
        trace.push_back(std::move(step));
    }
    return trace;
}

void BM_BareBulletSameBodies(benchmark::State& state) {
    Engine::Random::InitState(1);
    RaceKit kit(SixtySegments());
    kit.SetForms(kForms);
    BareRaceWorld bare(kit);
    kit.Start();
    const auto trace = RecordVelocities(kit);
    size_t at = 0;
    int64_t steps = 0;
    const BenchTimer timer;
    for (auto _ : state) {
        if (at == trace.size()) {
            at = 0;
            bare.Place();
        }
        bare.Step(trace[at++]);
        ++steps;
    }
    g_bareNanosPerStep = timer.NanosPer(steps);
}
BENCHMARK(BM_BareBulletSameBodies);

void BM_RaceFixedStep(benchmark::State& state) {
    Engine::Random::InitState(1);
    RaceKit kit(SixtySegments());
    kit.SetForms(kForms);
    kit.Start();
    int64_t steps = 0;
    double timed = 0.0;
    for (auto _ : state) {
        if (AllFinished(kit)) {
            state.PauseTiming();
            Restart(kit);
            state.ResumeTiming();
        }
        const auto begin = std::chrono::steady_clock::now();
        Autopilot(kit);
        kit.tw.Frame(kStep);
        timed += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        ++steps;
    }
    if (g_bareNanosPerStep > 0.0)
        state.counters["x_bare"] = timed / static_cast<double>(steps) / g_bareNanosPerStep;
}
BENCHMARK(BM_RaceFixedStep);

void BM_WholeRace(benchmark::State& state) {
    Engine::Random::InitState(1);
    RaceKit kit(SixtySegments());
    double gameSeconds = 0.0;
    int64_t races = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restart(kit);
        const double start = Engine::Time::time();
        state.ResumeTiming();
        while (!AllFinished(kit) && Engine::Time::time() - start < 300.0) {
            Autopilot(kit);
            kit.tw.Frame(kStep);
        }
        gameSeconds += Engine::Time::time() - start;
        ++races;
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(races);
}
BENCHMARK(BM_WholeRace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
