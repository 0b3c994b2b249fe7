// Scene packages served from the cache, as at every start after the first: five packages each
// holding the battle scene, checked (CRC-32), parsed and inflated. Counters give the bytes read
// and the package size against the scene's own.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/net/PackageCache.h"
#include "engine/net/PackageDownloader.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// Builds one package from the battle scene's text, stores it in a temporary cache under five
// different hashes and times fetching the five through a single downloader. The storing comes
// before the timed loop, so only the fetches and the look at their packages are measured. The
// cache folder lives for one call of the benchmark and is removed at its end.
std::string battleScene() {
    std::ifstream in(std::string(ORVO_CONTENT_DIR) + "/scenes/battle.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_FivePackagesFromTheCache(benchmark::State& state) {
    Debug::setSink([](LogLevel, std::string_view) {});
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const fs::path cache = fs::temp_directory_path() / ("orvo-bench-cache-" + std::to_string(::getpid()));
    const std::string scene = battleScene();
    std::string error;
    const auto bytes = ScenePackage::write({{"battle", scene}}, error);
    if (!bytes) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<PackageEndpoint> endpoints;
    for (int i = 0; i < 5; ++i) {
        std::string hash(32, '0');
        // Only the last digit differs, '1' for i = 0 up to '5' for i = 4, so the same bytes make
        // five separate cache entries.
        hash[31] = static_cast<char>('1' + i);
        PackageCache(cache).store(hash, *bytes, error);
        endpoints.push_back({"p" + std::to_string(i), "http://127.0.0.1:9/p.opk", hash, crc32Of(*bytes)});
    }
    PackageDownloader downloader({cache, std::chrono::seconds(30), 5});
    for (auto _ : state)
        for (const PackageEndpoint& e : endpoints) {
            auto request = downloader.fetch(e);
            // Nothing polls the downloader here, so a request not served from the cache is
            // reported as an error instead of being waited for.
            if (!request->servedFromCache()) state.SkipWithError(request->error().c_str());
            benchmark::DoNotOptimize(request->package());
        }
    state.counters["packageBytes"] = static_cast<double>(bytes->size());
    state.counters["sceneBytes"] = static_cast<double>(scene.size());
    // Counts package bytes, not inflated scene bytes: 10 iterations over a 1000-byte package give
    // 50000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 5 * static_cast<std::int64_t>(bytes->size()));
    std::error_code ec;
    fs::remove_all(cache, ec);
}
BENCHMARK(BM_FivePackagesFromTheCache)->Unit(benchmark::kMicrosecond);

} // namespace
