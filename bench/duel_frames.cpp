// Frames per second of the duel scene stepped headless (update only, no drawing).
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/scene/FolderSceneSource.h"

using namespace orvo;

static void DuelFrame(benchmark::State& state) {
    Debug::setSink([](LogLevel, std::string_view) {});
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    HeadlessRunner runner(1.f / 60.f);
    int frames = 0;
    for (auto _ : state) {
        // A fight ends within a few hundred frames; restart so every frame measured is a fighting one.
        if (frames++ % 400 == 0) {
            state.PauseTiming();
            Random::seedRun(static_cast<std::uint32_t>(frames));
            SceneManager::loadScene("duel");
            state.ResumeTiming();
        }
        runner.step();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SceneManager::unloadAll();
}
BENCHMARK(DuelFrame)->Repetitions(5)->ReportAggregatesOnly(true);
