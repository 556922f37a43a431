// Cost of the service layer's hot calls: appending an event to the local
// event log (a file in WAL mode, against memory), an analytics event raised
// through the facade, and a typed remote read through the key list.
#include <benchmark/benchmark.h>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_Data.h"
#include "sdk/SDKManager.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/EventLog.h"
#include "sdk/clients/ServiceClients.h"

namespace {

void BM_EventLogAppendFile(benchmark::State& state) {
    TempDir dir;
    QuillmoorSDK::EventLog log((dir / "events.db").string());
    for (auto _ : state) log.Append("analytics", "start_level_12");
}
BENCHMARK(BM_EventLogAppendFile);

void BM_EventLogAppendMemory(benchmark::State& state) {
    QuillmoorSDK::EventLog log(":memory:");
    for (auto _ : state)
        log.Append("analytics", "ad_impression", R"({"ad_platform":"AppLovin","value":0.002})");
}
BENCHMARK(BM_EventLogAppendMemory);

// A world with the analytics manager ready and the local clients in memory.
struct ReadyServices {
    ReadyServices() {
        const auto& settings = QuillmoorSDK::SDKSettings::Current();
        QuillmoorSDK::ServiceClients::Install(QuillmoorSDK::ServiceClients::MakeLocal(settings, "", ""));
        Engine::GameObject* go = Engine::GameObject::Create("Services");
        go->AddComponent<QuillmoorSDK::SDKManager>();
        go->AddComponent<QuillmoorSDK::FirebaseManager>();
        for (int i = 0; i < 60 && !QuillmoorSDK::FirebaseManager::IsReady(); ++i) tw.Frame();
    }
    TestWorld tw;
};

void BM_TrackingEvent(benchmark::State& state) {
    ReadyServices services;
    for (auto _ : state) QuillmoorSDK::SDKManager::AddTrackingEvent("win_level_12");
}
BENCHMARK(BM_TrackingEvent);

void BM_RemoteIntRead(benchmark::State& state) {
    ReadyServices services;
    for (auto _ : state) benchmark::DoNotOptimize(QuillmoorSDK::QM_Data::GetIntData("mediation_enable_ad"));
}
BENCHMARK(BM_RemoteIntRead);

}  // namespace

BENCHMARK_MAIN();
