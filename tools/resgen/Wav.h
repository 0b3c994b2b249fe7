#pragma once
#include <cstdint>
#include <vector>

namespace orvo::resgen {

constexpr int kSampleRate = 44100;

// Interleaved float samples, nominally within -1 … 1.
struct Audio {
    int channels = 1;
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// 16-bit PCM RIFF/WAVE at 44100 Hz. Samples beyond ±1 are an error of the caller; they are clamped
// here only so that a bad recipe is heard as distortion rather than as wrap-around noise.
std::vector<unsigned char> encodeWav(const Audio& audio);

struct Levels {
    float peak = 0;
    float rms = 0;
};
Levels measure(const Audio& audio);

// Scales so that the loudest sample sits at `peak`.
void normalize(Audio& audio, float peak);

} // namespace orvo::resgen
