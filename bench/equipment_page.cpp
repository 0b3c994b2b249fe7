// The equipment page of the learning scene with every one of the 187 items owned and all seven
// slots worn, on the SQLite store the game saves into: loading the scene and running its first
// frame with the page opened, then turning the page. Each call is timed on its own, so the report
// carries the median and the 99th percentile. Set ORVO_BENCH_DIR to measure on another disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentControler.h"
#include "game/equipment/EquipmentManager.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/JsonDatasConverter.h"
#include "support/FrameTiming.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

constexpr float kDelta = 1.f / 60.f;

// A store file in a fresh temp folder holding a Knight who owns every item and wears one per slot.
// The log is muted: its lines would cost more than the work.
class OwnedEverything {
public:
    OwnedEverything() {
        const char* base = std::getenv("ORVO_BENCH_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "orvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        previousSink_ = Debug::setSink([](LogLevel, std::string_view) {});
        previousStore_ = SettingsStore::install(std::make_unique<SqliteSettingsStore>(dir_ / "settings.sqlite"));
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        DataController::setSaveNowHeroJob(HeroJob::Knight);

        SceneManager::loadScene("learning");
        EquipmentsIDSet owned;
        WornEquipmentMap worn;
        for (const auto& [id, item] : Equipment::getTotalEquipmentList()) {
            owned.insert(id);
            worn.try_emplace(item.getThisType(), item);
        }
        EquipmentDataIoController::setGetiingEquipments(JsonDatasConverter::gettingEquipmentsToJson(owned));
        IoController_WearedEquipment::setDataToDisc(worn);
        items_ = owned.size();
        slots_ = worn.size();
    }
    ~OwnedEverything() {
        SceneManager::unloadAll();
        SceneManager::removeSource("content");
        EquipmentManager::forgetRun();
        EquipmentControler::resetStatics();
        SettingsStore::install(std::move(previousStore_));
        Debug::setSink(previousSink_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::size_t items() const { return items_; }
    std::size_t wornSlots() const { return slots_; }

private:
    fs::path dir_;
    Debug::Sink previousSink_;
    std::unique_ptr<SettingsStore> previousStore_;
    std::size_t items_ = 0;
    std::size_t slots_ = 0;
};

void BM_OpenEquipmentPage(benchmark::State& state) {
    OwnedEverything game;
    bench::measureFrames(state, [] {
        SceneManager::loadScene("learning");
        FrameLoop::step(kDelta);
        EquipmentControler::me->pushOpenEqPageBtn();
    });
    state.counters["owned"] = static_cast<double>(game.items());
    state.counters["worn"] = static_cast<double>(game.wornSlots());
}

void BM_TurnEquipmentPage(benchmark::State& state) {
    OwnedEverything game;
    SceneManager::loadScene("learning");
    FrameLoop::step(kDelta);
    EquipmentControler::me->pushOpenEqPageBtn();
    bench::measureFrames(state, [] { EquipmentControler::me->nextPage(); });
    state.counters["owned"] = static_cast<double>(game.items());
}

} // namespace

BENCHMARK(BM_OpenEquipmentPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnEquipmentPage)->Unit(benchmark::kMillisecond);
