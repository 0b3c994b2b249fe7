// The landing scene: a cold start to its first drawn frame, the way from the landing to the main
// menu with the packages in the cache (without the countdown and the start delay, which are the
// game's own waits), and the size of the five packages the landing fetches.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/PackageCache.h"
#include "engine/net/PackageDownloader.h"
#include "engine/net/Release.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/resources/FileBytes.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/IntroduceController.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/ReleaseConfig.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// The build's release beside the benchmark programs (<build>/packages/release.json).
fs::path builtRelease() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "packages" / "release.json";
}

void quiet() {
    Debug::setSink([](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
}

// From nothing loaded to the landing's first frame drawn: scene data read and built, its first
// hooks run, every picture it shows loaded and the frame drawn with the software renderer.
void BM_ColdStartToFirstLandingFrame(benchmark::State& state) {
    quiet();
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    for (auto _ : state) {
        SceneManager::unloadAll();
        Resources::clearCache();
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        Scene& scene = SceneManager::loadScene("landing");
        FrameLoop::step(1.f / 60.f);
        auto frame = renderSceneToSurface(scene, 1280, 720);
        if (!frame) state.SkipWithError("the frame could not be drawn");
        benchmark::DoNotOptimize(frame.get());
    }
    SceneManager::unloadAll();
    SceneManager::removeSource("content");
}
BENCHMARK(BM_ColdStartToFirstLandingFrame)->Unit(benchmark::kMillisecond);

// A second start of the game: the five packages are in the cache. The landing is started past its
// countdown and with no start delay; timed until the main menu is the active scene.
void BM_LandingToMainMenuFromTheCache(benchmark::State& state) {
    quiet();
    std::string error;
    auto built = Release::load(builtRelease(), error);
    if (!built) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path cache = fs::temp_directory_path() / ("orvo-bench-landing-" + std::to_string(::getpid()));
    Release release = *built;
    for (PackageEndpoint& e : release.packages) {
        std::string bytes;
        const std::string file = e.url.substr(std::string("file://").size());
        if (!readFileBytes(file, ScenePackage::kMaxPackageBytes, bytes, error) ||
            !PackageCache(cache).store(e.versionHash, bytes, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        e.url = "http://127.0.0.1:9/" + e.name + ".opk";  // never reached: every package is cached
    }
    SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
    AdService::install(std::make_unique<ScriptedAdService>());
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::unloadAll();
        LandingPageController::resetStatics();
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        SettingsStore::current().setString(IntroduceController::kSeenKey, "1");
        ReleaseConfig::install(release);
        PackageDownloader::install(std::make_unique<PackageDownloader>(PackageDownloader::Settings{cache}));
        SceneManager::loadScene("landing");
        FrameLoop::step(1.f / 60.f);
        LandingPageController* landing = LandingPageController::me;
        state.ResumeTiming();

        landing->startTimer.interval_Second = 0.f;
        landing->startGame();
        frames = 0;
        while (SceneManager::activeScene()->name() != "main" && frames < 600) {
            FrameLoop::step(1.f / 60.f);
            ++frames;
        }
        if (SceneManager::activeScene()->name() != "main") state.SkipWithError("the main menu never came");
    }
    state.counters["frames"] = frames;
    SceneManager::unloadAll();
    SceneManager::removeSource("content");
    LandingPageController::resetStatics();
    PackageDownloader::install(nullptr);
    std::error_code ec;
    fs::remove_all(cache, ec);
}
BENCHMARK(BM_LandingToMainMenuFromTheCache)->Unit(benchmark::kMillisecond);

// Reading the five built packages as the landing does; the counter is their total size.
void BM_FiveBuiltPackages(benchmark::State& state) {
    quiet();
    std::string error;
    auto release = Release::load(builtRelease(), error);
    if (!release) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::uintmax_t total = 0;
    for (const PackageEndpoint& e : release->packages) total += fs::file_size(e.url.substr(std::string("file://").size()));
    const fs::path cache = fs::temp_directory_path() / ("orvo-bench-unused-" + std::to_string(::getpid()));
    PackageDownloader downloader({cache});
    for (auto _ : state)
        for (const PackageEndpoint& e : release->packages) {
            auto request = downloader.fetch(e);
            while (!request->isDone()) downloader.poll();
            if (request->failed()) state.SkipWithError(request->error().c_str());
            benchmark::DoNotOptimize(request->package());
        }
    state.counters["totalBytes"] = static_cast<double>(total);
    state.counters["totalKiB"] = static_cast<double>(total) / 1024.0;
}
BENCHMARK(BM_FiveBuiltPackages)->Unit(benchmark::kMicrosecond);

} // namespace
