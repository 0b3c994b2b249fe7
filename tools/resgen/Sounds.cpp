/*
 * Turns JSON sound recipes into encoded audio files and manifest entries. All sources are read and
 * parsed on the calling thread; after that each track or effect becomes one job that renders,
 * encodes, writes and registers its own sound. The worker threads share the parsed recipes and
 * instruments, which must stay alive and unchanged until the pool has joined.
 */
#include "Sounds.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Effects.h"
#include "Files.h"
#include "Music.h"
#include "Vorbis.h"

namespace orvo::resgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A failing job does not stop the others. The first exception caught is kept and rethrown after
// the join, because one that left a thread would end the program.
void runAll(const std::vector<std::function<void()>>& jobs) {
    std::atomic<std::size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto worker = [&] {
        // The atomic counter hands each index to one worker, so a thread that finishes early
        // simply takes the next job.
        for (std::size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i]();
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
            }
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown, hence the minimum of one.
    const unsigned n = std::max(1U, std::min(std::thread::hardware_concurrency(), 16U));
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < n; ++k) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (error) std::rethrow_exception(error);
}

void write(const Audio& audio, const std::string& name, const fs::path& outDir, Manifest& manifest) {
    const bool isLong = static_cast<double>(audio.frames()) >= kLongSoundSeconds * kSampleRate;
    const std::string file = name + (isLong ? ".ogg" : ".wav");
    writeBytes(outDir / file, isLong ? encodeVorbis(audio, name) : encodeWav(audio));
    const Levels levels = measure(audio);
    manifest.add(name, "sound", file,
                 {{"seconds", static_cast<double>(audio.frames()) / kSampleRate},
                  {"channels", audio.channels},
                  {"peak", levels.peak},
                  {"rms", levels.rms}});
}

} // namespace

void buildSounds(const fs::path& soundDir, const fs::path& outDir, Manifest& manifest) {
    std::vector<std::pair<std::string, json>> effects, tracks;
    for (const auto& file : listFiles(soundDir / "effects", ".json")) {
        const json recipes = readJson(file);
        // Keys that begin with "//" are passed over, so a recipe file can hold notes.
        for (const auto& [name, recipe] : recipes.items())
            if (name.rfind("//", 0) != 0) effects.emplace_back(name, recipe);
    }
    const Instruments instruments =
        fs::exists(soundDir / "instruments.json") ? parseInstruments(readJson(soundDir / "instruments.json")) : Instruments{};
    for (const auto& file : listFiles(soundDir / "music", ".json")) tracks.emplace_back(nameOf(soundDir, file), readJson(file));

    // The jobs keep pointers into tracks and effects, so neither vector may grow from here on.
    std::vector<std::function<void()>> jobs;
    // Long tracks first so the slowest job does not start last.
    for (const auto& [name, track] : tracks)
        jobs.push_back([&, name = name, track = &track] { write(renderMusic(*track, instruments, name), name, outDir, manifest); });
    for (const auto& [name, recipe] : effects)
        jobs.push_back([&, name = name, recipe = &recipe] { write(renderEffect(*recipe, name), name, outDir, manifest); });
    runAll(jobs);
}

} // namespace orvo::resgen
