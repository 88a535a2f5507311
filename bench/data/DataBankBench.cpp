// Cost of the shared data layer on the per-frame path: a write of an unchanged value, a changed write heard
// by 4 subscribers, and an event raise heard by 4 subscribers. Each reports heap allocations per operation,
// which must be 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/data/DataProvider.h"
#include "game/data/FloatScriptableData.h"
#include "game/data/ScriptableEvents.h"
#include "game/data/Vector2ScriptableData.h"
#include "tests/support/AllocationCounter.h"

using namespace TarvoGames::Internal::DataBank;
using Engine::AllocationCounter;

namespace {

// Names longer than the small-string buffer, so a key that copied its text would show up as allocations.
template <typename A>
A* MakeAsset(const char* name) {
    long long before = AllocationCounter::count();
    A* a = new A();  // assets live for the process
    // A replaced operator new that counts nothing would report 0 for everything.
    if (AllocationCounter::count() == before) std::abort();
    a->SetName(name);
    a->OnLoaded();
    return a;
}

struct Subscriber {
    int heard = 0;
    void OnFloat(const float& v) { heard += v > 0.0f; }
    void OnPing() { ++heard; }
};

void ReportAllocations(benchmark::State& state, long long before) {
    double made = static_cast<double>(AllocationCounter::count() - before);
    state.counters["allocs_per_op"] = benchmark::Counter(made / static_cast<double>(state.iterations()));
}

// What the whip controller does every frame while holding: write the drag, most frames unchanged.
void BM_UnchangedWrite(benchmark::State& state) {
    static auto* drag = MakeAsset<Vector2ScriptableData>("WhipControllerDragWhileHolding");
    std::vector<Subscriber> subscribers(4);
    const Engine::Vector2 value(0.25f, -0.5f);
    drag->SetValue(value);
    long long before = AllocationCounter::count();
    for (auto _ : state) {
        drag->SetValue(value);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_UnchangedWrite);

// A value asset's changed write: 4 subscribers, plus the asset's own mirror into the untyped channel.
void BM_ChangedWrite4Subscribers(benchmark::State& state) {
    static auto* speed = MakeAsset<FloatScriptableData>("RunnerModeForwardSpeedOfPlayer");
    static std::vector<Subscriber> subscribers(4);
    for (auto& s : subscribers) speed->SubscribeOnValueChange(Handler<const float&>::Of(&s, &Subscriber::OnFloat));
    float v = 1.0f;
    speed->SetValue(v);
    long long before = AllocationCounter::count();
    for (auto _ : state) {
        v = v == 1.0f ? 2.0f : 1.0f;
        speed->SetValue(v);
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(subscribers[0].heard);
    for (auto& s : subscribers) speed->UnsubscribeOnValueChange(Handler<const float&>::Of(&s, &Subscriber::OnFloat));
}
BENCHMARK(BM_ChangedWrite4Subscribers);

// The same through the registry alone, by a text key.
void BM_ChangedWrite4Subscribers_Registry(benchmark::State& state) {
    static std::vector<Subscriber> subscribers(4);
    const char* key = "AKeyedValueWithoutAnyAssetBehindIt";
    for (auto& s : subscribers)
        DataProvider<float>::RegisterOnValueChange(key, Handler<const float&>::Of(&s, &Subscriber::OnFloat));
    float v = 1.0f;
    DataProvider<float>::SetValue(key, v);
    long long before = AllocationCounter::count();
    for (auto _ : state) {
        v = v == 1.0f ? 2.0f : 1.0f;
        DataProvider<float>::SetValue(key, v);
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(subscribers[0].heard);
}
BENCHMARK(BM_ChangedWrite4Subscribers_Registry);

// A parameterless event asset raised with 4 subscribers.
void BM_EventRaise4Subscribers(benchmark::State& state) {
    static auto* released = MakeAsset<ScriptableEvent<>>("WhipControllerOnInputReleased");
    static std::vector<Subscriber> subscribers(4);
    for (auto& s : subscribers) released->SubscribeOnInvoked(Handler<>::Of(&s, &Subscriber::OnPing));
    released->Invoke();
    long long before = AllocationCounter::count();
    for (auto _ : state) released->Invoke();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(subscribers[0].heard);
}
BENCHMARK(BM_EventRaise4Subscribers);

// A typed event asset raised with 4 subscribers: the typed channel, then the untyped one.
void BM_TypedEventRaise4Subscribers(benchmark::State& state) {
    static auto* hit = MakeAsset<FloatScriptableEvent>("WhippableSlapStrengthEvent");
    static std::vector<Subscriber> subscribers(4);
    for (auto& s : subscribers) hit->SubscribeOnInvoked(Handler<const float&>::Of(&s, &Subscriber::OnFloat));
    hit->Invoke(1.0f);
    long long before = AllocationCounter::count();
    for (auto _ : state) hit->Invoke(1.0f);
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(subscribers[0].heard);
}
BENCHMARK(BM_TypedEventRaise4Subscribers);

}  // namespace

BENCHMARK_MAIN();
