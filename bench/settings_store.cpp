// Read and write latency of the SQLite settings store on a real file (ext4/fsync included).
// Each operation is timed on its own so the report carries the median and the 99th percentile,
// the figures that decide whether a save can happen inside a frame. Set ORVO_BENCH_DIR to measure
// on another disk than the system temp folder.
#include <benchmark/benchmark.h>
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

const std::vector<std::string> kIntKeys = {"totalUnUsedSkillPoint", "skill01Point", "skill02Point",
                                           "skill03Point", "skill04Point", "skill05Point",
                                           "skill06Point", "rank", "potion01", "magicpoint"};

// An inventory of the size the game writes: a compact JSON array of item ids, about 2 KB.
std::string inventoryText() {
    std::string text = "[";
    for (int i = 0; text.size() < 2048; ++i) text += "\"Sword_" + std::to_string(i % 187) + "\",";
    text.back() = ']';
    return text;
}

class BenchFile {
public:
    BenchFile() {
        const char* base = std::getenv("ORVO_BENCH_DIR");
        std::string pattern =
            ((base ? fs::path(base) : fs::temp_directory_path()) / "orvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        store_ = std::make_unique<SqliteSettingsStore>(dir_ / "settings.sqlite");
        for (std::size_t i = 0; i < kIntKeys.size(); ++i) store_->setInt(kIntKeys[i], int(i));
        store_->setString("inventoryeqs", inventoryText());
        store_->setString("playerName", "Alda");
    }
    ~BenchFile() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    SqliteSettingsStore& store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<SqliteSettingsStore> store_;
};

// Times each call of `op` and reports median and p99 in microseconds beside the mean.
template <class Op>
void measure(benchmark::State& state, Op op) {
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::size_t i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        op(i++);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
    state.counters["median_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void SetInt(benchmark::State& state) {
    BenchFile file;
    measure(state, [&](std::size_t i) { file.store().setInt(kIntKeys[i % kIntKeys.size()], int(i)); });
}

void GetInt(benchmark::State& state) {
    BenchFile file;
    measure(state, [&](std::size_t i) {
        benchmark::DoNotOptimize(file.store().getInt(kIntKeys[i % kIntKeys.size()]));
    });
}

void SetString2K(benchmark::State& state) {
    BenchFile file;
    std::string text = inventoryText();
    measure(state, [&](std::size_t i) {
        text[2 + i % 5] = char('a' + i % 26);  // a different value each time, as a real save would be
        file.store().setString("inventoryeqs", text);
    });
}

void GetString2K(benchmark::State& state) {
    BenchFile file;
    measure(state, [&](std::size_t) { benchmark::DoNotOptimize(file.store().getString("inventoryeqs")); });
}

} // namespace

BENCHMARK(SetInt)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GetInt)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SetString2K)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GetString2K)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMicrosecond);
