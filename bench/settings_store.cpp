// Read and write latency of the SQLite settings store on a real file (ext4/fsync included).
// Each operation is timed on its own so the report carries the median, the 99th percentile and the
// slowest call, the figures that decide whether a save can happen inside a frame. The game saves a
// few values at a time, so the writes come in bursts of kBurst; after each the store is given the
// moment a game has between player actions to finish copying its log back (untimed), while the
// copy started inside a burst runs beside the timed writes. Set ORVO_BENCH_DIR to measure on
// another disk than the system temp folder. The thread's own CPU time of each call is given too: on
// a busy machine the wall clock also counts the moments the core was taken away.
#include <benchmark/benchmark.h>
#include <time.h>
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

double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Writes past the point where a commit asks for a checkpoint, so one runs inside every burst.
constexpr std::size_t kBurst = 400;

// Times each call of `op` and reports median, p99 and max in microseconds beside the mean; with a
// store, waits for its checkpoint after every burst of kBurst calls.
template <class Op>
void measure(benchmark::State& state, Op op, SqliteSettingsStore* settle = nullptr) {
    std::vector<double> micros, cpuMicros;
    micros.reserve(1 << 16);
    cpuMicros.reserve(1 << 16);
    std::size_t i = 0;
    for (auto _ : state) {
        const double cpuStart = threadCpuMicros();
        auto start = std::chrono::steady_clock::now();
        op(i++);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        cpuMicros.push_back(threadCpuMicros() - cpuStart);
        if (settle && i % kBurst == 0) {
            state.PauseTiming();
            settle->waitForCheckpoint();
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
    state.counters["median_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    std::sort(cpuMicros.begin(), cpuMicros.end());
    state.counters["p99_cpu_us"] = cpuMicros[std::min(cpuMicros.size() - 1, cpuMicros.size() * 99 / 100)];
    state.counters["max_cpu_us"] = cpuMicros.back();
}

void SetInt(benchmark::State& state) {
    BenchFile file;
    measure(state, [&](std::size_t i) { file.store().setInt(kIntKeys[i % kIntKeys.size()], int(i)); },
            &file.store());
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
    }, &file.store());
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
