// Whole simulated battles of the steady policy: game time played per real second, in one process
// and over eight worker processes. x_real_time is game seconds per real second (a ten-minute
// battle costs 600000 / x_real_time milliseconds). The first benchmark plays whole battles,
// each with its scene load; the second only the load, set-up and clearing up of a run, so the
// rate of the frames themselves is the difference; the last two split the same seeds over 1
// and 8 workers. All rates are per real (wall) second.
#include <benchmark/benchmark.h>

#include "app/orvo-sim/Simulator.h"
#include "app/orvo-sim/Workers.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

void SteadyBattles(benchmark::State& state) {
    std::uint32_t seed = 1;
    double gameSeconds = 0;
    for (auto _ : state) {
        const RunRecord r = runBattle(SimSetup{}, "steady", {}, seed++, RunOptions{});
        gameSeconds += r.gameSeconds;
        benchmark::DoNotOptimize(r.frames);
    }
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(SteadyBattles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A run that ends after its first frame: the scene load, the set-up and the clearing up that
// every battle pays once, whatever its length.
void BattleSetUpOnly(benchmark::State& state) {
    RunOptions o;
    o.maxGameSeconds = 1e-6;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const RunRecord r = runBattle(SimSetup{}, "steady", {}, seed++, o);
        benchmark::DoNotOptimize(r.frames);
    }
}
BENCHMARK(BattleSetUpOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void Workers(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    SimOptions o;
    std::uint32_t seed = 1;
    double gameSeconds = 0;
    constexpr int kRunsPerWorker = 12;
    for (auto _ : state) {
        std::string error;
        const auto runs = runMany(o, seed, kRunsPerWorker * workers, workers, error);
        if (!error.empty()) state.SkipWithError(error.c_str());
        seed += static_cast<std::uint32_t>(runs.size());
        for (const RunRecord& r : runs) gameSeconds += r.gameSeconds;
    }
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(Workers)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
