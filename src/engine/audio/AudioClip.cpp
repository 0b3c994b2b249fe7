#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

namespace orvo {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels < 1 ? 1 : channels),
      frequency_(frequency < 1 ? 1 : frequency) {}

std::size_t AudioClip::frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(frameCount()) / static_cast<double>(frequency_));
}

namespace {

// Converts SDL's buffer to signed 16-bit samples of the same channels and rate.
bool toS16(const SDL_AudioSpec& wavFormat, Uint8* data, Uint32 size, std::vector<std::int16_t>& out,
          std::string& error) {
    if (size == 0) return true;  // a silent, empty clip
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                                        wavFormat.channels, wavFormat.freq);
    if (built < 0) {
        error = SDL_GetError();
        return false;
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(size) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), data, size);
    int converted = static_cast<int>(size);
    if (built == 1) {
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(size);
        if (SDL_ConvertAudio(&cvt) < 0) {
            error = SDL_GetError();
            return false;
        }
        converted = cvt.len_cvt;
    }
    out.resize(static_cast<std::size_t>(converted) / sizeof(std::int16_t));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(std::int16_t));
    return true;
}

} // namespace

std::unique_ptr<AudioClip> AudioClip::loadWav(std::string name, const std::filesystem::path& file,
                                              std::string& error) {
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 size = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &data, &size)) {
        error = SDL_GetError();
        return nullptr;
    }
    std::vector<std::int16_t> samples;
    const bool ok = toS16(wavFormat, data, size, samples, error);
    SDL_FreeWAV(data);
    if (!ok) return nullptr;
    // Drop a trailing partial frame so every frame has all its channels.
    samples.resize(samples.size() - samples.size() % wavFormat.channels);
    return std::make_unique<AudioClip>(std::move(name), std::move(samples), wavFormat.channels, wavFormat.freq);
}

} // namespace orvo
