// The frame loop over a whole scripted battle, as `orvo --headless --scene battle --seed 1
// --script tests/scripts/battle-autoplay.txt` plays it: every frame timed on its own (median, 99th
// percentile and the worst frame, boss changes included), each figure also as a ratio to an empty
// frame loop timed in the same run, so a slower or busier machine moves both alike. The worst
// frame is given twice: on the wall clock, and in the thread's own CPU time, which a busy machine
// taking the core away for a while does not inflate. Beside it the
// whole 36,000-frame run as game time per second of real time, and its peak memory from getrusage
// in a child process of its own, next to the peak of a child that does nothing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/DataController.h"
#include "support/ScriptedBattle.h"

using namespace orvo;

namespace {

constexpr float kDelta = 1.f / 60.f;
constexpr int kRunFrames = 36000;
constexpr double kSlowFrameMicros = 200.0;

using bench::autoplayScript;
using bench::loadBattle;

// Plays the script's inputs for a frame, then the frame.
class ScriptedRun {
public:
    explicit ScriptedRun(const std::vector<ScriptedInput>& script) : script_(script) {}
    void frame() {
        for (; next_ < script_.size() && script_[next_].frame == frame_; ++next_) {
            const ScriptedInput& in = script_[next_];
            if (in.action == "down") runner_.pointerDown(in.at);
            else if (in.action == "up") runner_.pointerUp(in.at);
            else if (in.action == "move") runner_.pointerMove(in.at);
        }
        runner_.step();
        ++frame_;
    }

private:
    const std::vector<ScriptedInput>& script_;
    HeadlessRunner runner_{kDelta};
    std::size_t next_ = 0;
    int frame_ = 0;
};

double elapsedMicros(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double at(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

// The yardstick: frames of an empty scene, through the same loop and systems.
std::vector<double> emptyFrames(int count) {
    SceneManager::setActiveScene(std::make_unique<Scene>("empty"));
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        FrameLoop::step(kDelta);
        micros.push_back(elapsedMicros(t0));
    }
    SceneManager::unloadAll();
    std::sort(micros.begin(), micros.end());
    return micros;
}

void ScriptedBattleFrames(benchmark::State& state) {
    const std::vector<ScriptedInput> script = autoplayScript();
    if (script.empty()) {
        state.SkipWithError("no autoplay script");
        return;
    }
    std::vector<double> battle, battleCpu, empty;
    double worst = 0.0;
    int worstAt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<double> yardstick = emptyFrames(kRunFrames);
        empty.insert(empty.end(), yardstick.begin(), yardstick.end());
        loadBattle();
        ScriptedRun run(script);
        state.ResumeTiming();
        for (int frame = 0; frame < kRunFrames; ++frame) {
            const double cpu0 = threadCpuMicros();
            const auto t0 = std::chrono::steady_clock::now();
            run.frame();
            battle.push_back(elapsedMicros(t0));
            battleCpu.push_back(threadCpuMicros() - cpu0);
            if (battle.back() > worst) {
                worst = battle.back();
                worstAt = frame;
            }
        }
        state.PauseTiming();
        SceneManager::unloadAll();
        state.ResumeTiming();
    }
    std::sort(battle.begin(), battle.end());
    std::sort(battleCpu.begin(), battleCpu.end());
    std::sort(empty.begin(), empty.end());
    const double emptyMedian = std::max(at(empty, 0.5), 1e-3);
    state.counters["median_us"] = at(battle, 0.5);
    state.counters["p99_us"] = at(battle, 0.99);
    state.counters["worst_us"] = battle.back();
    state.counters["worst_frame"] = worstAt;
    state.counters["frames_over_200us"] = static_cast<double>(
        battle.end() - std::upper_bound(battle.begin(), battle.end(), kSlowFrameMicros));
    state.counters["worst_cpu_us"] = battleCpu.back();
    state.counters["frames_over_200us_cpu"] = static_cast<double>(
        battleCpu.end() - std::upper_bound(battleCpu.begin(), battleCpu.end(), kSlowFrameMicros));
    state.counters["empty_median_us"] = emptyMedian;
    state.counters["median_x_empty"] = at(battle, 0.5) / emptyMedian;
    state.counters["worst_x_empty"] = battle.back() / emptyMedian;
}

// The 36,000 frames of the headless run with the scene load, as game seconds per real second.
void HeadlessRunSpeed(benchmark::State& state) {
    const std::vector<ScriptedInput> script = autoplayScript();
    if (script.empty()) {
        state.SkipWithError("no autoplay script");
        return;
    }
    double realSeconds = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        loadBattle();
        ScriptedRun run(script);
        for (int frame = 0; frame < kRunFrames; ++frame) run.frame();
        SceneManager::unloadAll();
        realSeconds += elapsedMicros(t0) / 1e6;
        ++runs;
    }
    state.counters["x_real_time"] = realSeconds > 0.0 ? runs * kRunFrames * double(kDelta) / realSeconds : 0.0;
}

// Peak resident memory of a child that runs `body`, in MiB, from the kernel's own accounting.
template <class Body> double childPeakMiB(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void HeadlessRunPeakMemory(benchmark::State& state) {
    const std::vector<ScriptedInput> script = autoplayScript();
    double peak = 0.0, idle = 0.0;
    for (auto _ : state) {
        idle = childPeakMiB([] {});
        peak = childPeakMiB([&] {
            loadBattle();
            ScriptedRun run(script);
            for (int frame = 0; frame < kRunFrames; ++frame) run.frame();
            SceneManager::unloadAll();
        });
    }
    if (peak < 0.0 || idle < 0.0) state.SkipWithError("the child did not finish");
    state.counters["peak_MiB"] = peak;
    state.counters["idle_child_MiB"] = idle;
    state.counters["run_own_MiB"] = peak - idle;
}

} // namespace

// The memory first, while this process has loaded nothing a child could reuse.
BENCHMARK(HeadlessRunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ScriptedBattleFrames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HeadlessRunSpeed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
