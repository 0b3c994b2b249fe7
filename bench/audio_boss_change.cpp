// The audio work of a boss change: the next boss track is read and handed to the looping music
// source, which plays it. Measured without a sound card (a headless run) and with SDL's silent
// "dummy" card, which mixes like a real one. Per-change figures are the median and the 99th
// percentile in microseconds; peak_rss_mib is the process's peak memory after the run.
// Opening the default card is measured too: on the game thread it is what a window waits for
// before its first frame; opened in the background, the game thread pays only the start of the
// opening thread.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "support/FrameTiming.h"

using namespace orvo;

namespace {

constexpr int kBossTracks = 11;

std::vector<std::filesystem::path> bossTracks() {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i <= kBossTracks; ++i) {
        const std::string name = std::string("music/boss") + (i < 10 ? "0" : "") + std::to_string(i);
        files.push_back(Resources::fileOf(name, ResourceKind::Sound));
        if (files.back().empty()) return {};
    }
    return files;
}

double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BossChange(benchmark::State& state, bool withCard) {
    Debug::setSink([](LogLevel, std::string_view) {});
    const std::vector<std::filesystem::path> tracks = bossTracks();
    if (tracks.empty()) {
        state.SkipWithError("the boss tracks are not built");
        return;
    }
    if (withCard) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!AudioDevice::openDefault()) {
            state.SkipWithError("no dummy sound card");
            return;
        }
    }
    {
        Scene scene("bench");
        auto& music = scene.createObject("bossMusic").addComponent<AudioSource>();
        music.setLoop(true);
        std::unique_ptr<AudioClip> playing;
        int next = 0;
        bench::measureFrames(state, [&] {
            std::string error;
            auto clip = AudioClip::load("boss", tracks[static_cast<std::size_t>(next)], error);
            music.setClip(clip.get());
            music.play();
            playing = std::move(clip);
            next = (next + 1) % kBossTracks;
        });
        music.stop();
        music.setClip(static_cast<AudioClip*>(nullptr));
    }
    AudioDevice::close();
    state.counters["peak_rss_mib"] = peakRssMiB();
}

void BossChangeHeadless(benchmark::State& state) { BossChange(state, false); }
void BossChangeWithCard(benchmark::State& state) { BossChange(state, true); }

// The default card of the machine, as a window's start meets it (a failed open included).
void OpenDefaultCard(benchmark::State& state) {
    Debug::setSink([](LogLevel, std::string_view) {});
    unsetenv("SDL_AUDIODRIVER");
    for (auto _ : state) {
        AudioDevice::openDefault();
        state.PauseTiming();
        AudioDevice::close();
        state.ResumeTiming();
    }
}

// What the game thread pays when the card is opened in the background.
void OpenDefaultCardInBackground(benchmark::State& state) {
    Debug::setSink([](LogLevel, std::string_view) {});
    unsetenv("SDL_AUDIODRIVER");
    for (auto _ : state) {
        AudioDevice::openDefaultInBackground();
        state.PauseTiming();
        AudioDevice::close();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BossChangeHeadless)->Iterations(110)->Unit(benchmark::kMicrosecond);
BENCHMARK(BossChangeWithCard)->Iterations(110)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenDefaultCard)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDefaultCardInBackground)->Iterations(5)->Unit(benchmark::kMillisecond);
