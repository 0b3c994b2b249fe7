// The settings store's write-ahead log under saves that never pause, as when the game saves every
// frame or an import follows a burst of saves: the log must stay within a few megabytes while the
// saves go on, and a save must stay quick while the log is copied back and started over beside it.
// Each benchmark saves back to back for its whole time; after every save the -wal file's size is
// read (untimed), so the report carries the largest log seen beside the median, the 99th percentile
// and the slowest save. Set ORVO_BENCH_DIR to measure on another disk than the system temp folder.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SqliteSettingsStore.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("ORVO_BENCH_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "orvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file() const { return dir_ / "settings.sqlite"; }

private:
    fs::path dir_;
};

std::int64_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// Saves `op(i)` back to back, timing each, and reports the latency figures and the largest log.
template <class Op>
void saveContinuously(benchmark::State& state, Op op) {
    BenchFolder folder;
    SqliteSettingsStore store(folder.file());
    const std::string wal = folder.file().string() + "-wal";
    std::vector<double> micros;
    micros.reserve(1 << 20);
    std::int64_t largestLog = 0;
    std::size_t failed = 0, i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!op(store, i++)) ++failed;
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        state.PauseTiming();
        largestLog = std::max(largestLog, sizeOf(wal));
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
    state.counters["median_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["largest_wal_MiB"] = static_cast<double>(largestLog) / (1024.0 * 1024.0);
    state.counters["failed_saves"] = static_cast<double>(failed);
    state.counters["saves_per_s"] = benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
}

const char* const kKeys[] = {"rank", "magicpoint", "heropower", "potion01", "skill01Point"};

void SetIntBackToBack(benchmark::State& state) {
    saveContinuously(state, [](SqliteSettingsStore& store, std::size_t i) {
        return store.setInt(kKeys[i % 5], static_cast<std::int32_t>(i));
    });
}

// An inventory of about 2 KB, different every time, as a real save of it would be.
void SetInventoryBackToBack(benchmark::State& state) {
    std::string text = "[";
    for (int n = 0; text.size() < 2048; ++n) text += "\"Sword_" + std::to_string(n % 187) + "\",";
    text.back() = ']';
    saveContinuously(state, [&text](SqliteSettingsStore& store, std::size_t i) {
        text[2 + i % 5] = char('a' + i % 26);
        return store.setString("inventoryeqs", text);
    });
}

} // namespace

// Six seconds each: long enough for a log without a bound to reach hundreds of megabytes.
BENCHMARK(SetIntBackToBack)->MinTime(6.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SetInventoryBackToBack)->MinTime(6.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
