// Cost of making the game's sounds at start-up (every recipe, and the
// longest one alone) and of the mixer model's frame with many voices.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "support/TestWorld.h"

namespace {

void BM_SynthesiseAllRecipes(benchmark::State& state) {
    for (auto _ : state) {
        Engine::AudioClips::Clear();
        benchmark::DoNotOptimize(Engine::AudioClips::LoadAll());
    }
    state.counters["recipes"] = static_cast<double>(Engine::AudioClips::Names().size());
}
BENCHMARK(BM_SynthesiseAllRecipes)->Unit(benchmark::kMillisecond);

void BM_SynthesiseOne(benchmark::State& state, const char* name) {
    auto node = Engine::Resources::ReadContent(std::string("sounds/") + name);
    const Engine::SoundRecipe recipe = Engine::SoundRecipe::Parse(*node, name);
    for (auto _ : state) benchmark::DoNotOptimize(recipe.Synthesize());
    state.counters["seconds_of_sound"] = recipe.Length();
}
BENCHMARK_CAPTURE(BM_SynthesiseOne, music_race, "music_race")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseOne, obstacle_destroy, "obstacle_destroy")->Unit(benchmark::kMillisecond);

// A frame of the mixer model on the recording backend: voices advance, and
// one-shots end and are replaced.
void BM_AudioFrame(benchmark::State& state) {
    TestWorld tw;
    const int voices = static_cast<int>(state.range(0));
    auto clip = std::make_shared<Engine::AudioClip>("tick", std::vector<float>(2205, 0.0f), 22050);
    std::vector<Engine::AudioSource*> sources;
    for (int i = 0; i < voices; ++i) {  // one looping voice per source
        auto* s = Engine::GameObject::Create("Source")->AddComponent<Engine::AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
        sources.push_back(s);
    }
    int frame = 0;
    for (auto _ : state) {
        sources[static_cast<size_t>(frame++ % voices)]->PlayOneShot(clip, 0.5f);
        tw.Frame();
    }
}
BENCHMARK(BM_AudioFrame)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
