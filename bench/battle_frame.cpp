// One frame of the battle stage, headless: the update alone, and the update with software drawing
// at 1920x1080. The demo driver keeps the stage busy (blows, words, sounds, effects, bars).
// Reported per frame: median and 99th percentile, in microseconds.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/GameComponents.h"

using namespace orvo;

namespace {

constexpr float kDelta = 1.f / 60.f;

Scene& loadStage() {
    Debug::setSink([](LogLevel, std::string_view) {});
    SettingsStore::install(std::make_unique<MemorySettingsStore>());
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    Random::seedRun(7);
    Scene& scene = SceneManager::loadScene("battle");
    // Past the first frames, so what is measured is the fight going on.
    for (int i = 0; i < 120; ++i) FrameLoop::step(kDelta);
    return scene;
}

void report(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

template <class Frame> void measure(benchmark::State& state, Frame&& frame) {
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    report(state, micros);
}

void BattleFrameUpdate(benchmark::State& state) {
    loadStage();
    measure(state, [] { FrameLoop::step(kDelta); });
    SceneManager::unloadAll();
}

void BattleFrameUpdateAndDraw(benchmark::State& state) {
    Scene& scene = loadStage();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!software) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        SdlRenderer renderer(software);
        renderer.render(scene);  // pictures and glyphs are cached after the first frame
        measure(state, [&] {
            FrameLoop::step(kDelta);
            renderer.render(*SceneManager::activeScene());
            SDL_RenderPresent(software);
        });
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    SceneManager::unloadAll();
}

} // namespace

BENCHMARK(BattleFrameUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BattleFrameUpdateAndDraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    orvo::registerGameComponents();
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
