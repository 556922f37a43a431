/*
 * Steps particle systems through simulated frames and compares particle counts, ages, positions
 * and stop actions with values worked out by hand. Each test, or each run inside one, builds its
 * own TestWorld, so no particles or random draws carry over. Settings are made first, then Play,
 * Emit or activation starts the particles, and Frame or Run moves time on. Ages advance in every
 * stepped frame, but positions move only while frames count as shown, so tests of motion hold a
 * ShownFrames object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/internal/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
// A smoke puff as the game makes one: a single burst, no looping, gone when done.
// Built in a batch, as templates are, so its settings are in place before it wakes.
ParticleSystem* Puff(const char* name, Transform* parent = nullptr) {
    World::ConstructionBatch batch(World::Current());
    auto* go = GameObject::Create(name, parent);
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->duration = 0.3f;
    // With no steady rate, the 12 particles of the burst at time 0 are all this effect emits. They
    // live 0.4 to 0.6 s, so some outlast the 0.3 s cycle.
    p->rateOverTime = 0.0f;
    p->bursts = {{0.0f, 12}};
    p->startLifetime = {0.4f, 0.6f};
    p->startSpeed = {1.0f, 2.0f};
    p->shape = ParticleSystem::Shape::Sphere;
    p->stopAction = ParticleSystem::StopAction::Destroy;
    return p;
}
}  // namespace

TEST(AnimParticleSystem, BurstEffectDestroysItsObjectWhenTheLastParticleDies) {
    TestWorld tw;
    ParticleSystem* p = Puff("Smoke");
    // The Ref turns false once the object is destroyed, while the raw pointer p would dangle; only
    // the Ref is used after that.
    Ref<GameObject> object = p->gameObject();
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    tw.Frame();
    EXPECT_EQ(p->particleCount(), 12);
    // With the frame before it this makes about 0.42 s: past the cycle, but short of the longest
    // possible lifetime of 0.6 s.
    tw.Run(0.4);
    EXPECT_TRUE(object) << "the longest particles still live";
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting()) << "the 0.3 s cycle is over";
    // Now about 0.67 s, beyond the 0.6 s limit, so whatever lifetimes were drawn, all the
    // particles are dead.
    tw.Run(0.25);
    EXPECT_FALSE(object) << "removed at the end of the frame its last particle died";
}

TEST(AnimParticleSystem, LoopingEmitsAtItsRateUntilStoppedThenFinishes) {
    TestWorld tw;
    auto* go = GameObject::Create("Wind");
    auto* p = go->AddComponent<ParticleSystem>();
    p->loop = true;
    p->duration = 0.5f;
    p->rateOverTime = 30.0f;
    // Longer than the whole test, so no particle dies and the count equals the number emitted.
    p->startLifetime = 10.0f;
    p->stopAction = ParticleSystem::StopAction::Disable;  // and playOnAwake started it
    tw.Run(2.0);
    // 30 per second over 2 s gives 60, across four cycles of 0.5 s; one either way allows for
    // rounding at frame steps.
    EXPECT_NEAR(p->particleCount(), 60, 1);
    EXPECT_TRUE(p->isPlaying());
    p->Stop();
    // An explicit Stop ends isPlaying at once even though particles remain, unlike a cycle that
    // runs out by itself.
    EXPECT_FALSE(p->isPlaying());
    const int left = p->particleCount();
    tw.Run(1.0);
    EXPECT_EQ(p->particleCount(), left) << "stopping ends emission, not the particles already out";
    EXPECT_TRUE(go->activeSelf());
    p->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    tw.Frame();
    EXPECT_FALSE(go->activeSelf()) << "the stop action runs once nothing is left";
}

TEST(AnimParticleSystem, BurstsRepeatEachCycleAndWaitForTheStartDelay) {
    TestWorld tw;
    auto* p = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
    // A new component starts playing at once by default, so it is stopped, configured and then
    // played from time zero.
    p->Stop();
    p->loop = true;
    p->duration = 1.0f;
    p->startDelay = 0.5f;
    p->rateOverTime = 0.0f;
    p->bursts = {{0.0f, 5}, {0.5f, 3}};
    // No particle dies during the test, so each count below is the sum of the bursts so far.
    p->startLifetime = 100.0f;
    p->Play();
    tw.Run(0.45);
    EXPECT_EQ(p->particleCount(), 0);
    tw.Run(0.1);  // 0.55 s: cycle starts at 0.5
    EXPECT_EQ(p->particleCount(), 5);
    tw.Run(0.5);  // 1.05 s: half a cycle
    EXPECT_EQ(p->particleCount(), 8);
    // The start delay applies once, not in each cycle: the second cycle begins at 1.5 s and adds 5
    // to the 8. A repeated delay would still show 8 here.
    tw.Run(0.5);  // 1.55 s: the second cycle's first burst
    EXPECT_EQ(p->particleCount(), 13);
}

TEST(AnimParticleSystem, MotionFollowsSpeedGravityAndTheParentInLocalSpace) {
    TestWorld tw;
    // Marks the frames as shown for this scope; without it the particle would age but stay where
    // it started.
    ShownFrames shown;
    auto* parent = GameObject::Create("Racer");
    auto* p = GameObject::Create("Dust", parent->transform())->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->rateOverTime = 0.0f;
    p->startSpeed = 0.0f;
    p->startLifetime = 5.0f;
    // With zero radius and zero speed the particle starts at the origin at rest, so gravity alone
    // moves it.
    p->radius = 0.0f;
    p->gravityModifier = 1.0f;
    p->startSize = 2.0f;
    p->endSizeFactor = 0.0f;
    p->endColorFactor = {1, 1, 1, 0};
    p->Emit(1);
    tw.Run(1.0, 0.01);
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles()[0];
    // Stepping by 0.01 s can miss the exact fall by about 9.81 × 0.01 / 2 = 0.049, which the
    // tolerance covers.
    EXPECT_NEAR(q.position.y, -0.5f * 9.81f, 0.06f);
    // At age 1 of 5 the size has gone a fifth of the way to zero: 2 × 0.8 = 1.6. Alpha fades by
    // the same share.
    EXPECT_NEAR(q.size, 2.0f * 0.8f, 1e-3f);
    EXPECT_NEAR(q.color.a, 0.8f, 1e-3f);
    parent->transform()->SetPosition({10, 0, 0});
    EXPECT_NEAR(p->WorldPosition(q).x, 10.0f, 1e-4f) << "local particles move with their object";
}

TEST(AnimParticleSystem, UnseenParticlesAgeAndDieOnTimeAndCatchUpOnceShown) {
    // The frame the stop action comes on, shown or not, and the same draws.
    auto finish = [](bool shown) {
        TestWorld tw;
        Screen::SetShown(shown);
        ParticleSystem* p = Puff("Smoke");
        // Callback replaces Puff's Destroy, so the system survives its end and reports the frame
        // it came on.
        p->stopAction = ParticleSystem::StopAction::Callback;
        int frames = 0, finishedAt = -1;
        p->onStopped = [&] { finishedAt = frames; };
        p->Play();
        tw.Frame();
        std::vector<float> lifetimes;
        // Copied after the first frame, while all particles of the burst are still alive.
        for (const Particle& q : p->particles()) lifetimes.push_back(q.lifetime);
        // The callback reads the counter by reference, so it records the frame being stepped. The
        // limit of 120 frames is 2 s, well over the longest lifetime; if nothing finishes the
        // result stays -1.
        for (frames = 1; frames < 120 && finishedAt < 0; ++frames) tw.Frame();
        return std::pair{finishedAt, lifetimes};
    };
    EXPECT_EQ(finish(false), finish(true));
    // Two runs that never finished would both give -1 and compare equal, so this rules that out.
    EXPECT_GT(finish(false).first, 0);

    for (const float drag : {0.0f, 0.5f}) {
        TestWorld tw;
        auto* p = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->startSpeed = 0.0f;
        p->startLifetime = 5.0f;
        p->radius = 0.0f;
        p->gravityModifier = 1.0f;
        p->drag = drag;
        p->Emit(1);
        tw.Run(0.5, 0.01);
        EXPECT_EQ(p->particles()[0].position, glm::vec3(0.0f)) << "unseen, it waits";
        EXPECT_NEAR(p->particles()[0].age, 0.5f, 1e-4f);
        // From here frames are shown, and the motion missed during the first 0.5 s has to be made
        // up.
        ShownFrames shown;
        tw.Run(0.5, 0.01);
        // Where it would be after a second of falling, to the steps' error.
        const float expected =
            drag == 0.0f ? -0.5f * 9.81f : -9.81f / drag * (1.0f - (1.0f - std::exp(-drag)) / drag);
        // With drag k the fall after 1 s is g/k × (1 - (1 - e^-k)/k): for 0.5 about 4.18, against
        // 4.905 without drag. Zero drag has its own formula because this one divides by k.
        EXPECT_NEAR(p->particles()[0].position.y, expected, 0.08f) << "drag " << drag;
    }
}

TEST(AnimParticleSystem, SameSeedSameParticles) {
    auto run = [](uint64_t seed) {
        TestWorld tw;
        // The seed is set before anything is emitted, so all the particles' random draws follow
        // from it.
        tw.world.GetSystem<AnimationSystem>().SetSeed(seed);
        ParticleSystem* p = Puff("Smoke");
        p->stopAction = ParticleSystem::StopAction::None;
        p->colorPalette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        p->Play();
        // Shorter than the minimum lifetime of 0.4 s, so all 12 particles are still there to
        // compare, six values each.
        tw.Run(0.2);
        std::vector<float> values;
        for (const Particle& q : p->particles())
            values.insert(values.end(),
                          {q.position.x, q.position.y, q.position.z, q.lifetime, q.color.r, q.color.g});
        return values;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(AnimParticleSystem, DeactivatingClearsAndReactivatingReplays) {
    TestWorld tw;
    ParticleSystem* p = Puff("Spark");
    // Puff has already woken with this off; turning it on makes the next activation start the
    // effect.
    p->playOnAwake = true;
    p->stopAction = ParticleSystem::StopAction::None;
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    tw.Frame();
    EXPECT_EQ(p->particleCount(), 12);
    p->gameObject()->SetActive(false);
    // Deactivating clears the particles at once, without waiting for a frame.
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    p->gameObject()->SetActive(true);
    tw.Frame();
    // Exactly one new burst: 12 again, with nothing left over from the first.
    EXPECT_EQ(p->particleCount(), 12);
    EXPECT_TRUE(p->isPlaying());
}
