// Scene loading time against the size of the scene text, for the shapes a large scene takes: many
// objects side by side, many children under one object, templates instanced many times, and deep
// chains of children. Time per byte should stay flat as the size grows (the loader is linear), up to
// the loader's size limit.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameComponents.h"

using namespace orvo;

namespace {

std::string object(int i) {
    return R"({"name": "o)" + std::to_string(i) + R"(", "position": [1, 2], "components": {"RectTransform": {}}})";
}

// Appends pieces until the text reaches `bytes`.
template <class Piece> std::string fill(const std::string& head, const std::string& tail, std::size_t bytes, Piece piece) {
    std::string text = head;
    for (int i = 0; text.size() + tail.size() < bytes; ++i) text += (i ? ", " : "") + piece(i);
    return text + tail;
}

std::string siblings(std::size_t bytes) { return fill(R"({"objects": [)", "]}", bytes, object); }

std::string children(std::size_t bytes) {
    return fill(R"({"objects": [{"name": "parent", "children": [)", "]}]}", bytes, object);
}

std::string instances(std::size_t bytes) {
    return fill(R"({"templates": {"slot": {"components": {"RectTransform": {}}, "children": [{"name": "icon"}]}},
                   "objects": [)",
                "]}", bytes, [](int i) { return R"({"template": "slot", "name": "s)" + std::to_string(i) + "\"}"; });
}

// Chains of 30 nested children, side by side.
std::string chains(std::size_t bytes) {
    return fill(R"({"objects": [)", "]}", bytes, [](int i) {
        std::string c = R"({"name": "c)" + std::to_string(i) + R"(", "children": [)";
        for (int d = 0; d < 29; ++d) c += R"({"name": "d", "children": [)";
        for (int d = 0; d < 29; ++d) c += "]}";
        return c + "]}";
    });
}

template <std::string (*Make)(std::size_t)> void BM_Load(benchmark::State& state) {
    registerGameComponents();
    const std::string text = Make(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto scene = SceneLoader::build("bench", text);
        benchmark::DoNotOptimize(scene.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

constexpr std::int64_t kSmallest = 1 << 17;
constexpr std::int64_t kLargest = (8 << 20) - 1024;  // just under the loader's limit

} // namespace

BENCHMARK(BM_Load<siblings>)->RangeMultiplier(4)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load<children>)->RangeMultiplier(4)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load<instances>)->RangeMultiplier(4)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load<chains>)->RangeMultiplier(4)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
