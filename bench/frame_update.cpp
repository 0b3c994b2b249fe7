// The scene's update of the battle, alone: the scripted battle of `orvo --headless --scene battle
// --seed 1 --script tests/scripts/battle-autoplay.txt`, 36,000 frames, each frame's scene tick timed
// on its own (from the last engine system before the scene to the first one after it). Beside it,
// in the same run and timed the same way, the floor: the tick of an empty scene, and the tick of a
// scene of as many components as the battle has with an update of their own, each update doing
// nothing. The counters also give how many of those components the battle's frame ran (the others
// were asleep), and the tick of that many no-op components: what is left above it is the work of
// the components that run.
#include <benchmark/benchmark.h>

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
constexpr int kFloorFrames = 36000;
// The battle's frame at which its components are counted: the first boss is fighting by then.
constexpr int kCountAtFrame = 100;

using Clock = std::chrono::steady_clock;

// Times the scene's tick of every frame: a system that runs last before the scene and one after it.
class SceneTickTimer {
public:
    SceneTickTimer() {
        FrameLoop::addSystemBeforeScene(kStart, [this] { start_ = Clock::now(); });
        FrameLoop::addSystemAfterScene(kEnd, [this] {
            micros_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start_).count());
        });
    }
    ~SceneTickTimer() {
        FrameLoop::removeSystem(kStart);
        FrameLoop::removeSystem(kEnd);
    }
    SceneTickTimer(const SceneTickTimer&) = delete;
    SceneTickTimer& operator=(const SceneTickTimer&) = delete;
    std::vector<double>& micros() { return micros_; }

private:
    static constexpr const char* kStart = "bench.sceneTickStart";
    static constexpr const char* kEnd = "bench.sceneTickEnd";
    Clock::time_point start_;
    std::vector<double> micros_;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile99(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

using bench::autoplayScript;
using bench::loadBattle;

// An update of its own that does nothing: the cost of calling one component.
class NoOpUpdate : public Component {
protected:
    void update() override {}
};

// Frames of a scene of `components` no-op components, one per object, timed like the battle's.
std::vector<double> floorFrames(int components) {
    auto scene = std::make_unique<Scene>("floor");
    for (int i = 0; i < components; ++i) scene->createObject("o" + std::to_string(i)).addComponent<NoOpUpdate>();
    SceneManager::setActiveScene(std::move(scene));
    HeadlessRunner runner(kDelta);
    runner.step();  // starts them
    std::vector<double> micros;
    {
        SceneTickTimer timer;
        timer.micros().reserve(kFloorFrames);
        runner.run(kFloorFrames);
        micros.swap(timer.micros());
    }
    SceneManager::unloadAll();
    return micros;
}

void BattleFrameUpdate(benchmark::State& state) {
    const std::vector<ScriptedInput> script = autoplayScript();
    if (script.empty()) {
        state.SkipWithError("no autoplay script");
        return;
    }
    std::vector<double> battle, awake;
    std::size_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBattle();
        HeadlessRunner runner(kDelta);
        std::size_t next = 0;
        auto playFrame = [&](int frame) {
            for (; next < script.size() && script[next].frame == frame; ++next) {
                const ScriptedInput& in = script[next];
                if (in.action == "down") runner.pointerDown(in.at);
                else if (in.action == "up") runner.pointerUp(in.at);
                else if (in.action == "move") runner.pointerMove(in.at);
            }
            runner.step();
        };
        // The first frame activates the scene, whose event system registers its input system: the
        // timer's systems come after it.
        playFrame(0);
        state.ResumeTiming();
        {
            SceneTickTimer timer;
            timer.micros().reserve(kRunFrames);
            for (int frame = 1; frame < kRunFrames; ++frame) {
                playFrame(frame);
                const Scene* scene = SceneManager::activeScene();
                if (!scene) continue;
                if (frame == kCountAtFrame) listed = scene->componentsWithUpdate();
                awake.push_back(static_cast<double>(scene->componentsAwake()));
            }
            battle.insert(battle.end(), timer.micros().begin(), timer.micros().end());
        }
        state.PauseTiming();
        SceneManager::unloadAll();
        state.ResumeTiming();
    }
    const std::vector<double> empty = floorFrames(0);
    const std::vector<double> noOps = floorFrames(static_cast<int>(listed));
    const std::vector<double> awakeNoOps = floorFrames(static_cast<int>(median(awake)));
    state.counters["median_us"] = median(battle);
    state.counters["p99_us"] = percentile99(battle);
    state.counters["empty_median_us"] = median(empty);
    state.counters["noop_median_us"] = median(noOps);
    state.counters["noop_as_awake_median_us"] = median(awakeNoOps);
    state.counters["components_with_update"] = static_cast<double>(listed);
    state.counters["components_awake_median"] = median(awake);
}

} // namespace

BENCHMARK(BattleFrameUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
