// Cost of the preference store: a durable SetInt (one committed transaction
// in WAL mode) and a GetInt served from memory, against the in-memory store.
#include <benchmark/benchmark.h>

#include "TempDir.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

void BM_SqliteSetInt(benchmark::State& state) {
    TempDir dir;
    Engine::SqlitePreferenceStore store(dir / "prefs.sqlite3");
    int32_t value = 0;
    for (auto _ : state) store.SetInt("Coin", ++value);
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteSetString(benchmark::State& state) {
    TempDir dir;
    Engine::SqlitePreferenceStore store(dir / "prefs.sqlite3");
    const std::string value(64, 'x');
    for (auto _ : state) store.SetString("remote_values", value);
}
BENCHMARK(BM_SqliteSetString);

void BM_SqliteGetInt(benchmark::State& state) {
    TempDir dir;
    Engine::SqlitePreferenceStore store(dir / "prefs.sqlite3");
    for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("key25"));
}
BENCHMARK(BM_SqliteGetInt);

void BM_MemoryGetInt(benchmark::State& state) {
    Engine::MemoryPreferenceStore store;
    for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("key25"));
}
BENCHMARK(BM_MemoryGetInt);

// Opening the store of a player with some history: start-up cost.
void BM_SqliteOpen(benchmark::State& state) {
    TempDir dir;
    {
        Engine::SqlitePreferenceStore store(dir / "prefs.sqlite3");
        for (int i = 0; i < 100; ++i) store.SetInt("key" + std::to_string(i), i);
    }
    for (auto _ : state) Engine::SqlitePreferenceStore store(dir / "prefs.sqlite3");
}
BENCHMARK(BM_SqliteOpen);

}  // namespace

BENCHMARK_MAIN();
