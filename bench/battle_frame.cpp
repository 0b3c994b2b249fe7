// The battle headless: one frame of the real fight with all thirteen fighters in the scene (the
// update alone, and the update with software drawing at 1920x1080), and a whole battle played by
// the scripted player of `orvo --headless --script`, as game time per second of real time.
// Per-frame figures are the median and the 99th percentile, in microseconds; the drawing's with the
// pixels it blended, the sprites it copied from the static layer and the times the layer was drawn.
// BattlePointerHits: what a pointer hits on the battle's canvases, from the kept list and from a
// walk of the UI as every event made before (median nanoseconds of each, in the same run), with
// the lists made per frame of the fight. For instructions run it under callgrind, collecting
// UiHits::hit and UiHits::walk.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystemHits.h"
#include "game/battle/BattleFieldController.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleTemplate.h"
#include "game/persistence/DataController.h"
#include "support/FrameTiming.h"

using namespace orvo;

namespace {

constexpr float kDelta = 1.f / 60.f;

// A Knight who has spent the most points a player can hold, as the whole-run test plays him.
void savePlayer() {
    SettingsStore::install(std::make_unique<MemorySettingsStore>());
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, 0);
    DataController::setPointNumData(SKILLPOINT::skill01Point, 250);
    DataController::setPointNumData(SKILLPOINT::skill02Point, 70);
    DataController::setPointNumData(SKILLPOINT::skill04Point, 80);
    DataController::setPointNumData(SKILLPOINT::skill05Point, 100);
}

Scene& loadBattle() {
    Debug::setSink([](LogLevel, std::string_view) {});
    savePlayer();
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    Random::seedRun(7);
    return SceneManager::loadScene("battle");
}

// The player presses attack, energy and life in turn; both fighters are kept standing, so every
// frame measured is one of a fight in progress (blows, skills, words, sounds, effects, bars).
class EndlessFight {
public:
    void frame() {
        BattleFieldController* battle = BattleFieldController::me;
        if (battle && battle->nowEnemy) {
            if (frame_ % 8 == 0) battle->atkBtn();
            if (frame_ % 24 == 4) battle->energyBtn();
            if (frame_ % 40 == 2) battle->lifeBtn();
            keepStanding(battle->nowEnemy->getThisRoleAttr());
            if (RoleTemplate* hero = BattleFieldController::getNowHero()) keepStanding(hero->getThisRoleAttr());
        }
        ++frame_;
        FrameLoop::step(kDelta);
    }

private:
    static void keepStanding(RoleAttribute& a) {
        if (a.lifeValue < 0.5f * a.maxLifeValue) a.lifeValue = a.maxLifeValue;
    }
    long frame_ = 0;
};

using bench::measureFrames;

void BattleFrameUpdate(benchmark::State& state) {
    loadBattle();
    EndlessFight fight;
    for (int i = 0; i < 120; ++i) fight.frame();  // past the first frames
    measureFrames(state, [&] { fight.frame(); });
    SceneManager::unloadAll();
}

void BattleFrameUpdateAndDraw(benchmark::State& state) {
    Scene& scene = loadBattle();
    EndlessFight fight;
    for (int i = 0; i < 120; ++i) fight.frame();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!software) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        SdlRenderer renderer(software);
        renderer.render(scene);  // pictures and glyphs are cached after the first frame
        double blended = 0.0, layered = 0.0, frames = 0.0;
        measureFrames(state, [&] {
            fight.frame();
            renderer.render(*SceneManager::activeScene());
            SDL_RenderPresent(software);
            blended += static_cast<double>(renderer.drawnPixels().blended);
            layered += static_cast<double>(renderer.layeredSprites());
            ++frames;
        });
        state.counters["blended_px"] = frames > 0.0 ? blended / frames : 0.0;
        state.counters["layered_sprites"] = frames > 0.0 ? layered / frames : 0.0;
        state.counters["layer_drawings"] = static_cast<double>(renderer.layerDrawings());
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    SceneManager::unloadAll();
}

// Reference points over the battle's screen: the three buttons, a potion, a portrait, a log panel,
// the sky, the ground and a bar.
constexpr Vec2 kPointerPoints[] = {{1780.f, 160.f}, {1560.f, 160.f}, {1340.f, 160.f}, {110.f, 100.f},
                                   {110.f, 975.f},  {330.f, 740.f},  {960.f, 700.f},  {700.f, 250.f},
                                   {470.f, 1010.f}};

void BattlePointerHits(benchmark::State& state) {
    Scene& scene = loadBattle();
    EndlessFight fight;
    for (int i = 0; i < 120; ++i) fight.frame();
    const Letterbox box = Letterbox::fit(Input::screenSize());
    UiHits kept;
    std::vector<double> keptNanos, walkNanos;
    std::size_t point = 0, frames = 0, mismatches = 0;
    using Clock = std::chrono::steady_clock;
    auto nanos = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::nano>(b - a).count();
    };
    for (auto _ : state) {
        state.PauseTiming();
        fight.frame();
        ++frames;
        state.ResumeTiming();
        const Vec2 at = kPointerPoints[point++ % std::size(kPointerPoints)];
        const auto t0 = Clock::now();
        GameObject* fromList = kept.hit(scene, at, box);
        const auto t1 = Clock::now();
        GameObject* fromWalk = UiHits::walk(scene, at, box);
        const auto t2 = Clock::now();
        keptNanos.push_back(nanos(t0, t1));
        walkNanos.push_back(nanos(t1, t2));
        if (fromList != fromWalk) ++mismatches;
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["kept_median_ns"] = median(keptNanos);
    state.counters["walk_median_ns"] = median(walkNanos);
    state.counters["lists_per_frame"] = frames ? static_cast<double>(kept.builds()) / static_cast<double>(frames) : 0.0;
    state.counters["mismatches"] = static_cast<double>(mismatches);
    SceneManager::unloadAll();
}

std::vector<ScriptedInput> autoplayScript() {
    std::ifstream in(std::string(ORVO_CONTENT_DIR) + "/../tests/scripts/battle-autoplay.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    return parseInputScript(text.str(), error);
}

// A whole battle from the first frame to the hero's death or the win, as `orvo --headless
// --script tests/scripts/battle-autoplay.txt` plays it; the scene load is not counted.
void WholeBattle(benchmark::State& state) {
    const std::vector<ScriptedInput> script = autoplayScript();
    if (script.empty()) {
        state.SkipWithError("no autoplay script");
        return;
    }
    double gameSeconds = 0.0, realSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBattle();
        HeadlessRunner runner(kDelta);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        std::size_t next = 0;
        int frame = 0;
        for (; frame < script.back().frame; ++frame) {
            for (; next < script.size() && script[next].frame == frame; ++next) {
                if (script[next].action == "down") runner.pointerDown(script[next].at);
                else if (script[next].action == "up") runner.pointerUp(script[next].at);
            }
            runner.step();
            const BattleFieldController* battle = BattleFieldController::me;
            RoleTemplate* hero = BattleFieldController::getNowHero();
            if (!battle || battle->rank == BattleFieldController::kWon || (hero && hero->isDeath())) break;
        }
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += frame * static_cast<double>(kDelta);
        state.counters["frames"] = frame;
        state.counters["rank"] = BattleFieldController::me ? BattleFieldController::me->rank : 0;
        state.PauseTiming();
        SceneManager::unloadAll();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0;
}

} // namespace

BENCHMARK(BattleFrameUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BattleFrameUpdateAndDraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BattlePointerHits)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(WholeBattle)->Unit(benchmark::kMillisecond)->MinTime(2.0);
