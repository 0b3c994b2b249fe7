// Whole simulated battles of the steady policy: game time played per real second, in one process
// and over eight worker processes. x_real_time is game seconds per real second (a ten-minute
// battle costs 600000 / x_real_time milliseconds). The first benchmark plays whole battles
// (each with its scene load); the second a long battle of a hero that does not fall, so the rate
// of the frames themselves shows; the last two split the same seeds over 1 and 8 workers.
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
}
BENCHMARK(SteadyBattles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Ten minutes of one battle: a hero with every point in life and attack and forged power, cut off
// at ten game minutes if it still stands.
void SteadyTenMinutes(benchmark::State& state) {
    SimSetup strong;
    strong.skills = {250, 0, 0, 100, 0, 150};
    strong.heroPower = 3000;
    RunOptions o;
    o.maxGameSeconds = 600.0;
    std::uint32_t seed = 1;
    double gameSeconds = 0;
    for (auto _ : state) {
        const RunRecord r = runBattle(strong, "steady", {}, seed++, o);
        gameSeconds += r.gameSeconds;
        benchmark::DoNotOptimize(r.frames);
    }
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(SteadyTenMinutes)->Unit(benchmark::kMillisecond)->MinTime(3.0);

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
