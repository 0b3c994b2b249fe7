// Equipment totals after hero power with every slot worn, and one treasure box opening with its
// grant, both on the SQLite store the game saves into (a real file, fsync included). Each call is
// timed on its own so the report carries the median and the 99th percentile. Set ORVO_BENCH_DIR
// to measure on another disk than the system temp folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/equipment/EquipmentManager.h"
#include "game/persistence/DataController.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// A store file in a fresh temp folder, installed as the game's store, and a scene with a loot
// manager (and so the catalog). The log is muted: its lines would cost more than the work.
class BenchGame {
public:
    BenchGame() {
        const char* base = std::getenv("ORVO_BENCH_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "orvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        previousSink_ = Debug::setSink([](LogLevel, std::string_view) {});
        previousStore_ = SettingsStore::install(std::make_unique<SqliteSettingsStore>(dir_ / "settings.sqlite"));
        scene_ = std::make_unique<Scene>("bench");
        scene_->createObject("loot").addComponent<EquipmentManager>();
    }
    ~BenchGame() {
        scene_.reset();
        EquipmentManager::forgetRun();
        SettingsStore::install(std::move(previousStore_));
        Debug::setSink(previousSink_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static SettingsStore& store() { return SettingsStore::current(); }

private:
    fs::path dir_;
    Debug::Sink previousSink_;
    std::unique_ptr<SettingsStore> previousStore_;
    std::unique_ptr<Scene> scene_;
};

template <class Prepare, class Op>
void measure(benchmark::State& state, Prepare prepare, Op op) {
    std::vector<double> micros;
    micros.reserve(1 << 14);
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        op();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
    state.counters["median_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

void TotalsAfterPowerSevenSlots(benchmark::State& state) {
    BenchGame game;
    auto& s = BenchGame::store();
    s.setString("headitem", "ghostHelmet");
    s.setString("bodyitem", "box3_GiantDragon_0413");
    s.setString("decorationitem", "box6_Scammer_0503");
    s.setString("weaponitem", "swordOfSkyKingdom");
    s.setString("bootitem", "box4_oceanHeart_0521");
    s.setString("gloveitem", "box3_Diamondgloves_0514");
    s.setString("otherhanditem", "box11_Oldheroshield_0518");
    s.setInt("heropower", 42);
    measure(state, [] {}, [] { benchmark::DoNotOptimize(EquipmentManager::getTotalAttributeFromEquipmentAfterPower()); });
}

// The first box, the longest list; skill points are set back now and then so that grants are not
// refused by the ceiling (a refused grant writes nothing and would flatter the figure).
void OpenBoxWithGrant(benchmark::State& state) {
    BenchGame game;
    Random::seedRun(1);
    measure(
        state,
        [] {
            if (DataController::getTotalUnUsedSkillPoint() > 400) BenchGame::store().setInt("totalUnUsedSkillPoint", 0);
        },
        [] { benchmark::DoNotOptimize(EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(BossTreasure::box1)); });
}

} // namespace

BENCHMARK(TotalsAfterPowerSevenSlots)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenBoxWithGrant)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
