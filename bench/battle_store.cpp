// A battle frame with the player's progress in a save file beside the same frame with it in memory,
// the two fights alternating in one run so that the machine's drift falls on both alike. The game's
// store answers reads from memory, so a frame that reads the progress (the hero's job, the skill
// points) costs the same either way; the ratio counter is file over memory, per-frame medians.
// Set ORVO_BENCH_DIR to put the file on another disk than the system temp folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/persistence/DataController.h"
#include "support/FightBeat.h"
#include "support/FrameTiming.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

constexpr float kDelta = 1.f / 60.f;
constexpr int kFramesPerTurn = 240;

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("ORVO_BENCH_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "orvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A Knight with points spent, as a player's save holds him.
void savePlayer() {
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, 0);
    DataController::setPointNumData(SKILLPOINT::skill01Point, 250);
    DataController::setPointNumData(SKILLPOINT::skill02Point, 70);
    DataController::setPointNumData(SKILLPOINT::skill04Point, 80);
    DataController::setPointNumData(SKILLPOINT::skill05Point, 100);
}

// One fight, its progress in the store it was given.
class Fight {
public:
    explicit Fight(std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {}
    // Plays the next turn of frames from a fresh battle, timing each frame.
    void playTurn(std::vector<double>& micros) {
        SettingsStore::install(std::move(store_));
        savePlayer();
        Random::seedRun(7);
        SceneManager::loadScene("battle");
        for (int i = 0; i < 60; ++i) bench::fightFrame(i, kDelta);  // past the first frames
        for (int i = 60; i < 60 + kFramesPerTurn; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            bench::fightFrame(i, kDelta);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        SceneManager::unloadAll();
        store_ = SettingsStore::install(nullptr);
    }

private:
    std::unique_ptr<SettingsStore> store_;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BattleFrameSaveFileAgainstMemory(benchmark::State& state) {
    Debug::setSink([](LogLevel, std::string_view) {});
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    TempFolder dir;
    Fight inMemory(std::make_unique<MemorySettingsStore>());
    Fight inFile(std::make_unique<SqliteSettingsStore>(dir.path() / "settings.sqlite"));
    std::vector<double> memoryMicros, fileMicros;
    for (auto _ : state) {
        inMemory.playTurn(memoryMicros);
        inFile.playTurn(fileMicros);
    }
    const double memory = median(memoryMicros), file = median(fileMicros);
    state.counters["memory_median_us"] = memory;
    state.counters["file_median_us"] = file;
    state.counters["file_over_memory"] = memory > 0.0 ? file / memory : 0.0;
}

} // namespace

BENCHMARK(BattleFrameSaveFileAgainstMemory)->Unit(benchmark::kMillisecond)->MinTime(3.0);
