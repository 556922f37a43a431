// Cost of the tween step and of the UI ray cast, the two per-frame loads of
// this layer: N running tweens (half of them nested in sequences) stepped
// once, and one ray cast through a canvas of N graphics.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/internal/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using namespace Engine;

// n counts the single tweens, not the sequences holding them. For n = 16 there are 8 movers and 4
// sequences of two scalings each, so 8 + 8 = 16.
void BM_TweenStep(benchmark::State& state) {
    TestWorld tw;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n / 2; ++i) {
        GameObject* go = GameObject::Create("Mover");
        // Endless loops keep the load constant. A single pass would end after 60 steps of 1/60 s.
        Tween::DOMove(go->transform(), {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < n / 4; ++i) {
        GameObject* go = GameObject::Create("Pulse");
        Sequence s = Tween::Sequence();
        // The second scaling returns to 1.0, where the next loop starts. Appended tweens run one
        // after the other.
        s.Append(Tween::DOScale(go->transform(), 1.2f, 0.5f))
            .Append(Tween::DOScale(go->transform(), 1.0f, 0.5f));
        s.SetLoops(-1);
    }
    TweenManager& manager = TweenManager::Current();
    for (auto _ : state) {
        // Sets the clock and both deltas by hand instead of calling tw.Frame, so the rest of a
        // frame stays out of the measurement.
        tw.clock->Advance(1.0 / 60.0);
        tw.world.time().deltaTime = tw.world.time().unscaledDeltaTime = 1.0f / 60.0f;
        manager.AfterRoutines();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStep)->Arg(16)->Arg(256)->Arg(4096);

void BM_UiRaycast(benchmark::State& state) {
    TestWorld tw;
    GameObject* root = GameObject::Create("Canvas", nullptr, true);
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Image", root->transform(), true);
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({100, 100});
        // Ten columns and 19 rows, 100 apart like the image size, so neighbours touch without
        // overlapping. Image 190 lands on image 0 again, so 500 images lie two or three deep.
        rt->SetAnchoredPosition(
            {static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10 % 19) * 100 - 900});
        go->AddComponent<Image>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(events->RaycastAll({540, 960}));
}
BENCHMARK(BM_UiRaycast)->Arg(50)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
