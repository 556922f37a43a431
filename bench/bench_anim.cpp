// Cost per frame of the animation models: animators choosing states,
// particle effects simulating, and the camera brain with its virtual cameras.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/CinemachineBrain.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

// Each benchmark builds its own TestWorld and scene objects before the timed loop, then times one
// tw.Frame() per iteration, so a figure covers all the world's work in a frame, not one component
// alone. The benchmark arguments set how many animators or particles there are. The animator and
// camera loops also change an input every frame, so there is a flag change or a moving target to
// react to. BM_EmptyFrame gives the share to subtract.
void BM_AnimatorsStep(benchmark::State& state) {
    TestWorld tw;
    auto controller = std::make_shared<Engine::AnimatorController>("Form");
    controller->AddState("Idle");
    for (const char* s : {"Run", "Swim", "Climb", "Fly", "Slide", "Celeb"}) controller->AddBoolState(s);
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = Engine::GameObject::Create("A")->AddComponent<Engine::Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        // Animators take turns: one flips its flag per frame, so with 9 of them each changes every
        // ninth frame. Both sizes pay for one change per frame, and the rest of the difference is
        // the cost of stepping more animators.
        Engine::Animator* a = animators[static_cast<size_t>(frame++) % animators.size()];
        a->SetBool("Run", !a->GetBool("Run"));
        tw.Frame();
    }
}
BENCHMARK(BM_AnimatorsStep)->Arg(9)->Arg(90);

void BM_ParticlesStep(benchmark::State& state) {
    TestWorld tw;
    auto* p = Engine::GameObject::Create("Confetti")->AddComponent<Engine::ParticleSystem>();
    p->loop = true;
    p->startLifetime = 2.0f;
    // For 200 this emits 100 a second, and with a life of 2 seconds each, 200 are alive at once.
    p->rateOverTime = static_cast<float>(state.range(0)) / 2.0f;  // steady state: range(0) particles
    p->maxParticles = 100000;
    p->gravityModifier = 0.5f;
    p->endColorFactor = {1, 1, 1, 0};
    // Running past the 2.0 lifetime lets births and deaths balance before timing starts.
    tw.Run(2.5);
    for (auto _ : state) tw.Frame();
    state.counters["particles"] = p->particleCount();
}
BENCHMARK(BM_ParticlesStep)->Arg(200)->Arg(2000);

void BM_CameraBrain(benchmark::State& state) {
    TestWorld tw;
    auto* player = Engine::GameObject::Create("Player")->transform();
    for (int i = 0; i < 3; ++i) {
        auto* cam = Engine::GameObject::Create("Cam")->AddComponent<Engine::CinemachineVirtualCamera>();
        cam->follow = player;
        cam->lookAt = player;
        cam->AddNoise().amplitudeGain = 1.0f;
    }
    Engine::GameObject::Create("Main Camera")->AddComponent<Engine::CinemachineBrain>();
    float z = 0;
    for (auto _ : state) {
        player->SetPosition({0, 0, z += 0.1f});
        tw.Frame();
    }
}
BENCHMARK(BM_CameraBrain);

// The same frames with nothing in the world, to read the numbers above against.
void BM_EmptyFrame(benchmark::State& state) {
    TestWorld tw;
    for (auto _ : state) tw.Frame();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
