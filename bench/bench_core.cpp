// The core's costs: timed calls, step sequences and the frame loop with idle behaviours.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Idle : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Idle, engine::Behaviour)
    int fired = 0;
    void ping() { ++fired; }
};
ENGINE_OPS(Idle) {
    ops.add("ping", &Idle::ping);
}

// Schedules 10,000 calls spread over ten frames and runs the frames that fire them.
void BM_TimedCallScheduleAndFire(benchmark::State& state) {
    engine::Runtime rt;
    auto& idle = rt.scene().createObject("o").addComponent<Idle>();
    idle.setEnabled(false);
    for (auto _ : state) {
        for (int i = 0; i < 10'000; ++i) idle.callLater("ping", (i % 10) * (1.0 / 60));
        for (int f = 0; f < 11; ++f) rt.step();
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
    benchmark::DoNotOptimize(idle.fired);
}
BENCHMARK(BM_TimedCallScheduleAndFire)->Unit(benchmark::kMillisecond);

engine::Task<> waitOneFrame(int& counter) {
    co_await engine::nextFrame();
    ++counter;
}

// Starts 10,000 sequences that each wait a frame, then resumes them all.
void BM_ResumeCoroutines(benchmark::State& state) {
    engine::Runtime rt;
    auto& idle = rt.scene().createObject("o").addComponent<Idle>();
    idle.setEnabled(false);
    int counter = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10'000; ++i) idle.startSteps(waitOneFrame(counter));
        rt.step();
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_ResumeCoroutines)->Unit(benchmark::kMillisecond);

// One frame of a scene of 500 enabled behaviours that do nothing.
void BM_EmptyFrame500Behaviours(benchmark::State& state) {
    engine::Runtime rt;
    auto& root = rt.scene().createObject("root");
    for (int i = 0; i < 500; ++i) root.createChild("child").addComponent<Idle>();
    for (auto _ : state) rt.step();
}
BENCHMARK(BM_EmptyFrame500Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
