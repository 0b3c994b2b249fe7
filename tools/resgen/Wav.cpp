/*
 * Packs float samples into the bytes of a WAV file in memory, and measures and scales their level.
 * Header fields and samples pass through the same low-byte-first writers, so the result does not
 * depend on the host's byte order. Encoding never adjusts the level, so any scaling must come
 * before it.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>

namespace orvo::resgen {

namespace {

void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void putTag(std::vector<unsigned char>& out, const char* tag) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(tag[k]));
}

} // namespace

std::vector<unsigned char> encodeWav(const Audio& audio) {
    const auto channels = static_cast<std::uint32_t>(audio.channels);
    const auto dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    // Bytes per second, then bytes per frame: stereo gives 176400 and 4.
    put32(out, kSampleRate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : audio.samples) {
        // Full scale maps to ±32767, so -32768 is never written.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff);
    }
    return out;
}

Levels measure(const Audio& audio) {
    Levels l;
    double sum = 0;
    for (float s : audio.samples) {
        l.peak = std::max(l.peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    if (!audio.samples.empty()) l.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(audio.samples.size())));
    return l;
}

void normalize(Audio& audio, float peak) {
    float p = measure(audio).peak;
    // Silence has no peak to scale from; dividing by it would spoil the samples.
    if (p <= 0) return;
    const float k = peak / p;
    for (float& s : audio.samples) s *= k;
}

} // namespace orvo::resgen
