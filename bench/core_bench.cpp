// Event raise against a plain loop over function objects, and the cost of
// resuming routines each frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

// Times an event raise, a plain loop doing the same work, and frames with many waiting routines.
// The two call benchmarks each build eight Sink components and call OnValue(1) on them per
// iteration, so the gap between them shows what the event adds over std::function calls. The
// routine benchmark starts N endless routines on one Sink and then steps the World.
struct Sink : Component {
    int hits = 0;
    void OnValue(int v) { hits += v; }
};

void BM_EventRaise8Listeners(benchmark::State& state) {
    World w;
    Event<int> ev{"Bench.OnValue"};
    std::vector<Sink*> sinks;
    for (int i = 0; i < 8; ++i) {
        sinks.push_back(w.CreateObject("s")->AddComponent<Sink>());
        ev.Add(sinks.back(), &Sink::OnValue);
    }
    for (auto _ : state) ev.Raise(1);
    benchmark::DoNotOptimize(sinks[0]->hits);
}
BENCHMARK(BM_EventRaise8Listeners);

void BM_PlainLoop8Functions(benchmark::State& state) {
    World w;
    std::vector<std::function<void(int)>> fns;
    std::vector<Sink*> sinks;
    for (int i = 0; i < 8; ++i) {
        Sink* s = w.CreateObject("s")->AddComponent<Sink>();
        sinks.push_back(s);
        fns.emplace_back([s](int v) { s->OnValue(v); });
    }
    for (auto _ : state)
        for (auto& f : fns) f(1);
    benchmark::DoNotOptimize(sinks[0]->hits);
}
BENCHMARK(BM_PlainLoop8Functions);

Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

// Frame cost with N routines running; divide by N for the cost per routine.
void BM_RoutineResumePerFrame(benchmark::State& state) {
    World w;
    Sink* owner = w.CreateObject("owner")->AddComponent<Sink>();
    int counter = 0;
    for (int i = 0; i < state.range(0); ++i) owner->StartRoutine(Forever(&counter));
    // This times the whole World step, so the figure per routine also carries a share of the
    // frame's fixed cost, smaller at 1000 routines than at 100.
    for (auto _ : state) w.Step(1.f / 60.f);
    // The inverted rate is seconds per resume: 1000 frames of 100 routines in 0.01 s give 1e-7 s,
    // or 100 ns.
    state.counters["per_routine_ns"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineResumePerFrame)->Arg(100)->Arg(1000);

}  // namespace
