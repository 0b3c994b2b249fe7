// Every sound of the resource folder is 44100 Hz that the mixer can play as is (short effects as
// 16-bit PCM, music and long sounds as Ogg Vorbis), audible and never clipped; every music track
// loops for half a minute or more without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "tools/ResourceTestSupport.h"

using namespace orvo::test;

namespace {

struct Wav {
    std::string error;
    int channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples; // interleaved
};

std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Walks the RIFF chunks as a strict reader would: sizes must add up to the file.
Wav readWav(const std::string& bytes) {
    Wav w;
    auto fail = [&](std::string why) {
        w.error = std::move(why);
        return w;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return fail("not RIFF/WAVE");
    if (le32(bytes, 4) + 8 != bytes.size()) return fail("RIFF size does not match the file");
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = le32(bytes, at + 4);
        if (at + 8 + size > bytes.size()) return fail("chunk " + id + " runs past the end");
        if (id == "fmt ") {
            if (size < 16 || le16(bytes, at + 8) != 1) return fail("not PCM");
            w.channels = le16(bytes, at + 10);
            w.rate = static_cast<int>(le32(bytes, at + 12));
            w.bits = le16(bytes, at + 22);
            if (le16(bytes, at + 20) != w.channels * w.bits / 8) return fail("wrong block align");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail("data before fmt");
            w.samples.resize(size / 2);
            std::memcpy(w.samples.data(), bytes.data() + at + 8, w.samples.size() * 2);
        }
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || w.samples.empty()) w.error = "no format or no samples";
    return w;
}

// An Ogg Vorbis sound decoded as the game decodes it, for the same checks as a WAV.
Wav readSound(const ManifestEntry& e) {
    const std::filesystem::path file = resourceDir() / e.file;
    if (file.extension() != ".ogg") return readWav(readWhole(file));
    Wav w;
    auto clip = orvo::AudioClip::loadOgg("x", file, w.error);
    if (!clip || !clip->decode(w.samples, w.error)) return w;
    w.channels = clip->channels();
    w.rate = clip->frequency();
    w.bits = 16;
    if (w.samples.empty()) w.error = "no samples";
    return w;
}

// Long sounds ship compressed; the game takes their length from the Ogg headers, so it must be
// the rendered length to the frame, as the decoder gives it.
TEST(ResourceSound, MusicAndLongSoundsAreOggVorbisOfTheirExactRenderedLength) {
    const auto manifest = loadManifest();
    int oggs = 0;
    for (const auto& [name, e] : manifest) {
        if (e.kind != "sound") continue;
        const auto frames = static_cast<std::size_t>(std::lround(e.details.at("seconds").get<double>() * 44100));
        const bool isLong = frames >= 10 * 44100 || name.rfind("music/", 0) == 0;
        const std::string ext = std::filesystem::path(e.file).extension().string();
        EXPECT_EQ(ext, isLong ? ".ogg" : ".wav") << name << " (" << frames << " frames)";
        if (ext != ".ogg") continue;
        ++oggs;
        std::string error;
        auto clip = orvo::AudioClip::load(name, resourceDir() / e.file, error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->frameCount(), frames) << name;
        std::vector<std::int16_t> samples;
        ASSERT_TRUE(clip->decode(samples, error)) << error;
        EXPECT_EQ(samples.size(), frames * static_cast<std::size_t>(clip->channels())) << name;
    }
    EXPECT_GT(oggs, 0) << "no Ogg Vorbis sound in the manifest";
}

TEST(ResourceSound, EverySoundIsPlayablePcmThatIsAudibleAndNeverClips) {
    const auto manifest = loadManifest();
    ASSERT_FALSE(manifest.empty());
    std::vector<std::string> bad;
    for (const auto& [name, e] : manifest) {
        if (e.kind != "sound") continue;
        const Wav w = readSound(e);
        if (!w.error.empty()) {
            bad.push_back(name + ": " + w.error);
            continue;
        }
        if (w.rate != 44100 || w.bits != 16 || (w.channels != 1 && w.channels != 2))
            bad.push_back(name + ": " + std::to_string(w.rate) + " Hz, " + std::to_string(w.bits) + " bit, " +
                          std::to_string(w.channels) + " channels");
        int peak = 0;
        for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Full scale means the synthesis overshot and was cut off: heard as distortion.
        if (peak >= 32700) bad.push_back(name + ": clips (peak " + std::to_string(peak) + ")");
        if (peak < 3000) bad.push_back(name + ": nearly silent (peak " + std::to_string(peak) + ")");
        // A one-shot starts from silence; music may not, as its tail wraps round to the start.
        if (name.rfind("music/", 0) != 0 && std::abs(w.samples.front()) > 2000) bad.push_back(name + ": starts with a click");
    }
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

// The largest sample-to-sample step of one channel within `span` frames either side of frame `at`
// (wrapping round the loop), the step across `at` itself left out.
int largestStepNear(const Wav& w, int channel, std::size_t at, std::size_t span) {
    const std::size_t frames = w.samples.size() / static_cast<std::size_t>(w.channels);
    auto sample = [&](std::size_t f) {
        return static_cast<int>(w.samples[(f % frames) * static_cast<std::size_t>(w.channels) + static_cast<std::size_t>(channel)]);
    };
    int largest = 0;
    for (std::size_t k = 1; k < span; ++k) {
        largest = std::max(largest, std::abs(sample(at + k) - sample(at + k - 1)));
        largest = std::max(largest, std::abs(sample(at + frames - k) - sample(at + frames - k - 1)));
    }
    return largest;
}

TEST(ResourceSound, MusicTracksLoopSeamlesslyForHalfAMinuteToAMinute) {
    const auto manifest = loadManifest();
    int tracks = 0;
    for (const auto& [name, e] : manifest) {
        if (name.rfind("music/", 0) != 0) continue;
        ++tracks;
        const Wav w = readSound(e);
        ASSERT_TRUE(w.error.empty()) << name << ": " << w.error;
        const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
        EXPECT_GE(seconds, 30.0) << name;
        EXPECT_LE(seconds, 60.0) << name;
        // The step from the last frame back to the first must look like any other step there:
        // a cut-off tail or a note that starts from nothing would stand out as a click.
        const std::size_t frames = w.samples.size() / static_cast<std::size_t>(w.channels);
        for (int c = 0; c < w.channels; ++c) {
            const int seam = std::abs(static_cast<int>(w.samples[static_cast<std::size_t>(c)]) -
                                      w.samples[(frames - 1) * static_cast<std::size_t>(w.channels) + static_cast<std::size_t>(c)]);
            EXPECT_LE(seam, 2 * largestStepNear(w, c, 0, 441) + 64) << name << " channel " << c;
        }
    }
    EXPECT_GT(tracks, 0) << "no music in the manifest";
}

} // namespace
