// One orvo-sim worker playing 1 ... 1000 steady battles in a row, against the same battles played
// one after another in this process (the floor: no worker, no pipe). x_real_time is game seconds
// per real second; a worker that pays nothing per run beyond the battle stays flat as the runs
// grow and close to the floor. A single run is played in this process by runMany itself.
#include <benchmark/benchmark.h>

#include "app/orvo-sim/Simulator.h"
#include "app/orvo-sim/Workers.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

void report(benchmark::State& state, double gameSeconds, std::int64_t runs) {
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["runs_per_s"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
}

void OneWorker(benchmark::State& state) {
    const std::int64_t runs = state.range(0);
    SimOptions o;
    double gameSeconds = 0;
    std::int64_t played = 0;
    for (auto _ : state) {
        std::string error;
        const auto records = runMany(o, 1, runs, 1, error);
        if (!error.empty()) state.SkipWithError(error.c_str());
        for (const RunRecord& r : records) gameSeconds += r.gameSeconds;
        played += static_cast<std::int64_t>(records.size());
    }
    report(state, gameSeconds, played);
}
BENCHMARK(OneWorker)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void InThisProcess(benchmark::State& state) {
    const std::int64_t runs = state.range(0);
    SimOptions o;
    double gameSeconds = 0;
    std::int64_t played = 0;
    for (auto _ : state) {
        PreparedBattle battle(o.setup, o.run);
        for (std::int64_t i = 0; i < runs; ++i) {
            const RunRecord r = battle.play(o.policy, o.policySettings, static_cast<std::uint32_t>(1 + i));
            gameSeconds += r.gameSeconds;
        }
        played += runs;
    }
    report(state, gameSeconds, played);
}
BENCHMARK(InThisProcess)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace
