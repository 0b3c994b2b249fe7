// Per-frame cost of the combat core: a timer poll with an action made on the spot, and one
// blow's rolls and damage.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/Calculator.h"
#include "game/combat/VsTimer.h"

namespace {

// Stands in for the object that owns a timer: the lambdas capture it by reference, so the measured
// poll includes a call back into its owner.
struct Owner {
    int fired = 0;
    void onTick() { ++fired; }
};

void BM_TimerLoopPoll(benchmark::State& state) {
    orvo::Time::reset();
    // The clock moves once, before the loop, so advancing it isn't timed and the polls share one
    // frame of 1/60 s.
    orvo::Time::beginFrame(1.f / 60.f);
    orvo::VsTimer timer(0.2f);
    Owner owner;
    for (auto _ : state) {
        timer.ifTimerOkDoLoop([&owner] { owner.onTick(); });
        benchmark::DoNotOptimize(timer.timer);
    }
    benchmark::DoNotOptimize(owner.fired);
}
BENCHMARK(BM_TimerLoopPoll);

void BM_TimerCountDownPoll(benchmark::State& state) {
    orvo::Time::reset();
    orvo::Time::beginFrame(1.f / 60.f);
    orvo::VsTimer timer(0.2f);
    Owner owner;
    for (auto _ : state) {
        // A negative result resets the timer, so the countdown can start over however many
        // iterations the library runs.
        if (timer.limitLoopToZero_descrease(1000, false, [&owner] { owner.onTick(); }) < 0) timer.resetThis();
        benchmark::DoNotOptimize(timer.nowLimitLoopValue);
    }
}
BENCHMARK(BM_TimerCountDownPoll);

void BM_ResolveBlow(benchmark::State& state) {
    // A fixed seed gives repeated runs the same sequence of rolls.
    orvo::Random::seedRun(1);
    float total = 0.f;
    for (auto _ : state) {
        const bool critical = orvo::Calculator::isCritical(25.f);
        const bool miss = orvo::Calculator::isMiss(10.f);
        total += orvo::Calculator::calculateDamage(40.f, 12.f, critical, 30.f, miss, 45.f);
    }
    // Using the sum keeps the compiler from dropping the damage results as unused.
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_ResolveBlow);

} // namespace
