// The battle drawn through SDL's accelerated renderer: OpenGL on a hidden offscreen window. On a
// machine without a graphics card that is Mesa's software GL, which, like the browser's SwiftShader,
// pays for every pixel written and more for every pixel blended, so the frame's fill shows here.
//
// - GpuFightDraw/<width>/<height>: frames of a fight in progress at the phone's canvas sizes
//   (1920x1080, and 844x390 at one and at 2.27 pixels per CSS pixel, the density the page starts
//   at on such a phone). Median and 99th percentile of the draw, waited for to its end
//   (microseconds), and the millions of pixels a frame blends and overwrites (median frame).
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
using Clock = std::chrono::steady_clock;

// A hidden window of the given pixels with an accelerated renderer, or why there is none.
class GpuScreen {
public:
    GpuScreen(int w, int h) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            problem_ = std::string("no offscreen video: ") + SDL_GetError();
            return;
        }
        started_ = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // as the game's window
        window_ = SDL_CreateWindow("orvo-bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (!sdl_ || SDL_GetRendererInfo(sdl_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
            problem_ = "no accelerated renderer here";
            return;
        }
        drawer_ = std::make_unique<SdlRenderer>(sdl_);
    }
    ~GpuScreen() {
        drawer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    const std::string& problem() const { return problem_; }
    // Draws the scene and waits until the GPU has finished it: reading a pixel back needs them all.
    void draw() {
        drawer_->render(*SceneManager::activeScene());
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        SDL_RenderPresent(sdl_);
    }
    const SdlRenderer::DrawnPixels& drawn() const { return drawer_->drawnPixels(); }

private:
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::string problem_;
};

double median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void GpuFightDraw(benchmark::State& state) {
    Debug::setSink([](LogLevel, std::string_view) {});
    SettingsStore::install(std::make_unique<MemorySettingsStore>());
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    UIController::isShowNextRankInfo = false;
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    Random::seedRun(7);
    SceneManager::loadScene("battle");
    {
        GpuScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        if (!screen.problem().empty()) {
            state.SkipWithError(screen.problem().c_str());
            SceneManager::unloadAll();
            return;
        }
        long frame = 0;
        for (; frame < 240; ++frame) {  // past the first frames and the pictures' preparation
            bench::fightFrame(frame, kDelta);
            screen.draw();
        }
        std::vector<double> draws, blended, overwritten;
        for (auto _ : state) {
            bench::fightFrame(frame++, kDelta);
            const auto t0 = Clock::now();
            screen.draw();
            draws.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            blended.push_back(static_cast<double>(screen.drawn().blended) / 1e6);
            overwritten.push_back(static_cast<double>(screen.drawn().overwritten) / 1e6);
        }
        state.counters["draw_median_us"] = median(draws);  // sorts them
        state.counters["draw_p99_us"] = draws.empty() ? 0.0 : draws[std::min(draws.size() - 1, draws.size() * 99 / 100)];
        state.counters["blended_mpx"] = median(blended);
        state.counters["overwritten_mpx"] = median(overwritten);
    }
    SceneManager::unloadAll();
}

} // namespace

BENCHMARK(GpuFightDraw)
    ->Args({1920, 1080})
    ->Args({1916, 886})
    ->Args({844, 390})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
