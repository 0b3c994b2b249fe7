// The battle drawn by SDL's software renderer on phone-shaped screens, 1080 pixels tall and
// 1920 (16:9), 2400 (20:9) or 2560 (64:27) wide: the wider screens draw more pixels, the sceneries'
// mirrored sides among them.
//
// - WideScreenDraw/<width>: frames of a fight in progress; median and 99th percentile of the draw
//   alone (microseconds), and the median per million pixels of the screen, which stays near the
//   16:9 figure when the wider screens cost no more than their extra pixels.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/UIController.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleTemplate.h"
#include "game/persistence/DataController.h"

#include "support/FightBeat.h"

using namespace orvo;

namespace {

constexpr float kDelta = 1.f / 60.f;
constexpr int kHeight = 1080;
using Clock = std::chrono::steady_clock;

void WideScreenDraw(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    Debug::setSink([](LogLevel, std::string_view) {});
    SettingsStore::install(std::make_unique<MemorySettingsStore>());
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    UIController::isShowNextRankInfo = false;
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    Random::seedRun(7);
    SceneManager::loadScene("battle");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError("no software renderer");
        SDL_FreeSurface(surface);
        return;
    }
    {
        SdlRenderer drawer(sdl);
        long frame = 0;
        for (; frame < 240; ++frame) {  // past the first frames and the pictures' preparation
            bench::fightFrame(frame, kDelta, false);
            drawer.render(*SceneManager::activeScene());
        }
        std::vector<double> draws;
        for (auto _ : state) {
            bench::fightFrame(frame++, kDelta, false);
            const auto t0 = Clock::now();
            drawer.render(*SceneManager::activeScene());
            SDL_RenderPresent(sdl);
            draws.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        std::sort(draws.begin(), draws.end());
        if (!draws.empty()) {
            const double median = draws[draws.size() / 2];
            state.counters["draw_median_us"] = median;
            state.counters["draw_p99_us"] = draws[std::min(draws.size() - 1, draws.size() * 99 / 100)];
            state.counters["draw_us_per_megapixel"] = median / (width * static_cast<double>(kHeight) / 1e6);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    SceneManager::unloadAll();
    SceneManager::removeSource("content");
}

} // namespace

BENCHMARK(WideScreenDraw)->Arg(1920)->Arg(2400)->Arg(2560)->Unit(benchmark::kMillisecond)->MinTime(2.0);
