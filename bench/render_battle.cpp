// The battle drawn by SDL's software renderer at 1920x1080, the path of `orvo --headless
// --screenshot` and of a window without a GPU: every frame is the game's update and the draw.
//
// - SoftwareUpdateAndDraw: frames of a fight in progress; median and 99th percentile of the whole
//   frame, and of the draw alone in the same frames (microseconds). frame_copy_us is the floor of a
//   frame drawn whole on this machine now (one screen-sized opaque copy), and draw_in_frame_copies
//   the draw against it, a figure that drifts less with the machine's load; blended_px the pixels a
//   draw blended and layered_sprites the sprites it copied from the static layer, per frame, and
//   layer_drawings the times the layer was drawn in all.
// - SceneryChangeFirstFrame: the eleven bosses one after the other, as a player fells them, holds
//   the chest open and presses continue; the frame in which a scenery changes is timed (update and
//   draw), as is the scene's first frame, where the first scenery shows, and every other frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/UIController.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleTemplate.h"
#include "game/persistence/DataController.h"
#include "support/FightBeat.h"
#include "support/FrameTiming.h"

using namespace orvo;

namespace {

constexpr float kDelta = 1.f / 60.f;
using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

Scene& loadBattle() {
    Debug::setSink([](LogLevel, std::string_view) {});
    SettingsStore::install(std::make_unique<MemorySettingsStore>());
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, 0);
    DataController::setPointNumData(SKILLPOINT::skill01Point, 250);
    DataController::setPointNumData(SKILLPOINT::skill05Point, 100);
    UIController::isShowNextRankInfo = false;
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    Random::seedRun(7);
    return SceneManager::loadScene("battle");
}

using bench::keepStanding;

// A software renderer drawing into a 1920x1080 picture, kept over all frames as the game keeps it.
class SoftwareScreen {
public:
    SoftwareScreen() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (sdl_) drawer_ = std::make_unique<SdlRenderer>(sdl_);
    }
    ~SoftwareScreen() {
        drawer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    bool ok() const { return drawer_ != nullptr; }
    const SdlRenderer& drawer() const { return *drawer_; }
    // The floor of any frame drawn whole: one opaque picture the size of the screen copied onto it,
    // as the scenery is. Median microseconds over `times` copies.
    double frameCopyMicros(int times) {
        SDL_Texture* full = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1920, 1080);
        if (!full) return 0.0;
        SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE);
        std::vector<double> micros;
        for (int i = 0; i < times; ++i) {
            const auto t0 = Clock::now();
            SDL_RenderCopy(sdl_, full, nullptr, nullptr);
            SDL_RenderPresent(sdl_);
            micros.push_back(microsSince(t0));
        }
        SDL_DestroyTexture(full);
        std::sort(micros.begin(), micros.end());
        return micros[micros.size() / 2];
    }
    void draw() {
        drawer_->render(*SceneManager::activeScene());
        SDL_RenderPresent(sdl_);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
};

void SoftwareUpdateAndDraw(benchmark::State& state) {
    loadBattle();
    SoftwareScreen screen;
    if (!screen.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    long frame = 0;
    auto update = [&] { bench::fightFrame(frame++, kDelta); };
    for (int i = 0; i < 240; ++i) {  // past the first frames and the background preparation
        update();
        screen.draw();
    }
    std::vector<double> draws;
    draws.reserve(1 << 16);
    double blended = 0.0, layered = 0.0;
    bench::measureFrames(state, [&] {
        update();
        const auto t0 = Clock::now();
        screen.draw();
        draws.push_back(microsSince(t0));
        blended += static_cast<double>(screen.drawer().drawnPixels().blended);
        layered += static_cast<double>(screen.drawer().layeredSprites());
    });
    std::sort(draws.begin(), draws.end());
    if (!draws.empty()) {
        const double copy = screen.frameCopyMicros(200);
        state.counters["draw_median_us"] = draws[draws.size() / 2];
        state.counters["draw_p99_us"] = draws[std::min(draws.size() - 1, draws.size() * 99 / 100)];
        state.counters["frame_copy_us"] = copy;
        state.counters["draw_in_frame_copies"] = copy > 0.0 ? draws[draws.size() / 2] / copy : 0.0;
        state.counters["blended_px"] = blended / static_cast<double>(draws.size());
        state.counters["layered_sprites"] = layered / static_cast<double>(draws.size());
        state.counters["layer_drawings"] = static_cast<double>(screen.drawer().layerDrawings());
    }
    SceneManager::unloadAll();
}

// The player of SceneryChangeFirstFrame: fights each boss for a moment, fells it, holds the chest
// until it opens and presses continue.
class BossAfterBoss {
public:
    explicit BossAfterBoss(Scene& scene) : scene_(scene) {}

    // Input for the frame to come; false once the battle is over.
    bool beforeFrame() {
        BattleFieldController* battle = BattleFieldController::me;
        if (!battle || battle->rank >= BattleFieldController::kWon) return false;
        if (RoleTemplate* hero = BattleFieldController::getNowHero()) keepStanding(hero->getThisRoleAttr());
        ++inPhase_;
        switch (phase_) {
        case Phase::fight:
            if (!battle->nowEnemy || battle->nowEnemy->isDeath() || UIController::isShowNextRankInfo) break;
            // A while of fighting, then the boss is felled by the next blow that lands.
            if (inPhase_ >= kFightFrames) battle->nowEnemy->getThisRoleAttr().lifeValue = 1.f;
            if (inPhase_ % 8 == 0 || inPhase_ >= kFightFrames) battle->atkBtn();
            if (battle->nowEnemy->isDeath()) enter(Phase::chest);
            break;
        case Phase::chest:
            if (inPhase_ == 2) Input::queuePointer({PointerEvent::Kind::Down, kChest, 0});
            if (inPhase_ == 2 + kHoldFrames) Input::queuePointer({PointerEvent::Kind::Up, kChest, 0});
            if (inPhase_ > 4 + kHoldFrames && TreasureBox::me && TreasureBox::me->isAlreadyCompleteThis) {
                if (GameObject* next = scene_.find("hud/chest/reward/continue"))
                    if (Button* b = next->getComponent<Button>()) b->click();
                enter(Phase::countdown);
            }
            break;
        case Phase::countdown:
            if (!UIController::isShowNextRankInfo && battle->nowEnemy && !battle->nowEnemy->isDeath()) enter(Phase::fight);
            break;
        }
        return inPhase_ < kStuckFrames;
    }

private:
    enum class Phase { fight, chest, countdown };
    static constexpr int kFightFrames = 60;
    static constexpr int kHoldFrames = 132;  // 2.2 s
    static constexpr int kStuckFrames = 3000;
    static constexpr Vec2 kChest{960.f, 540.f};

    void enter(Phase p) {
        phase_ = p;
        inPhase_ = 0;
    }

    Scene& scene_;
    Phase phase_ = Phase::fight;
    int inPhase_ = 0;
};

// Which of the three sceneries shows.
int sceneryShown(Scene& scene) {
    static const std::array<const char*, 3> paths = {"world/scenery/city", "world/scenery/fire", "world/scenery/ice"};
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (GameObject* o = scene.find(paths[i]); o && o->activeInHierarchy()) return static_cast<int>(i);
    return -1;
}

void SceneryChangeFirstFrame(benchmark::State& state) {
    std::vector<double> changes, others, firsts;
    for (auto _ : state) {
        Scene& scene = loadBattle();
        SoftwareScreen screen;
        if (!screen.ok()) {
            state.SkipWithError("no software renderer");
            return;
        }
        BossAfterBoss player(scene);
        int shown = -1;
        for (long frame = 0; player.beforeFrame(); ++frame) {
            const auto t0 = Clock::now();
            FrameLoop::step(kDelta);
            screen.draw();
            const double micros = microsSince(t0);
            const int now = sceneryShown(scene);
            if (frame == 0) firsts.push_back(micros);
            else if (now != shown) changes.push_back(micros);
            else others.push_back(micros);
            shown = now;
        }
        SceneManager::unloadAll();
    }
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    std::vector<double> sorted = changes;
    std::sort(sorted.begin(), sorted.end());
    state.counters["changes"] = static_cast<double>(changes.size()) / static_cast<double>(state.iterations());
    state.counters["change_median_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2] / 1000.0;
    state.counters["change_worst_ms"] = worst(changes) / 1000.0;
    state.counters["scene_first_ms"] = worst(firsts) / 1000.0;
    state.counters["other_worst_ms"] = worst(others) / 1000.0;
    bench::reportPercentiles(state, others);
}

} // namespace

BENCHMARK(SoftwareUpdateAndDraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(SceneryChangeFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(2);
