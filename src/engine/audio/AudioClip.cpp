#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "engine/resources/FileBytes.h"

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
    if (!out.empty()) std::memcpy(out.data(), buffer.data(), out.size() * sizeof(std::int16_t));
    return true;
}

std::uint32_t le32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// Walks the RIFF chunks: every size a header claims must fit in the bytes that follow it, so no
// reader allocates or reads for data the file does not hold. Empty when the layout is sound.
std::string wavLayoutProblem(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return "at byte 0: not a RIFF/WAVE file";
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(le32(bytes, 4));
    if (riffEnd > bytes.size())
        return "at byte 4: the RIFF header claims " + std::to_string(riffEnd - 8) + " bytes, the file holds " +
               std::to_string(bytes.size() - 8);
    bool format = false, data = false;
    std::uint64_t at = 12;
    while (at + 8 <= riffEnd) {
        const std::string id(bytes.substr(at, 4));
        const std::uint64_t size = le32(bytes, at + 4);
        if (size > riffEnd - at - 8)
            return "at byte " + std::to_string(at) + ": chunk '" + id + "' claims " + std::to_string(size) +
                   " bytes, only " + std::to_string(riffEnd - at - 8) + " follow";
        format = format || id == "fmt ";
        data = data || id == "data";
        at += 8 + size + (size & 1);
    }
    if (!format) return "no 'fmt ' chunk";
    if (!data) return "no 'data' chunk";
    return {};
}

} // namespace

std::unique_ptr<AudioClip> AudioClip::loadWav(std::string name, const std::filesystem::path& file,
                                              std::string& error) {
    std::string bytes;
    if (!readFileBytes(file, kMaxWavBytes, bytes, error)) return nullptr;
    return fromWavBytes(std::move(name), bytes, file.string(), error);
}

std::unique_ptr<AudioClip> AudioClip::fromWavBytes(std::string name, const std::string& bytes,
                                                   const std::string& origin, std::string& error) {
    if (bytes.size() > kMaxWavBytes) {
        error = origin + ": larger than " + std::to_string(kMaxWavBytes) + " bytes";
        return nullptr;
    }
    if (const std::string problem = wavLayoutProblem(bytes); !problem.empty()) {
        error = origin + ": " + problem;
        return nullptr;
    }
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 size = 0;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in || !SDL_LoadWAV_RW(in, 1, &wavFormat, &data, &size)) {
        error = origin + ": " + SDL_GetError();
        return nullptr;
    }
    if (wavFormat.channels < 1) {
        SDL_FreeWAV(data);
        error = origin + ": no channels";
        return nullptr;
    }
    std::vector<std::int16_t> samples;
    const bool ok = toS16(wavFormat, data, size, samples, error);
    SDL_FreeWAV(data);
    if (!ok) {
        error = origin + ": " + error;
        return nullptr;
    }
    // Drop a trailing partial frame so every frame has all its channels.
    samples.resize(samples.size() - samples.size() % wavFormat.channels);
    return std::make_unique<AudioClip>(std::move(name), std::move(samples), wavFormat.channels, wavFormat.freq);
}

} // namespace orvo
