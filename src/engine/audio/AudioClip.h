#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

// A sound in memory: signed 16-bit samples, interleaved by channel.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    // The largest sound file read (minutes of stereo music fit with room to spare).
    static constexpr std::size_t kMaxWavBytes = 64u << 20;

    // Reads a WAV file of any PCM layout SDL understands and converts it to 16-bit samples,
    // keeping its channels and rate. No audio device is needed. The RIFF chunk sizes are checked
    // against the file before SDL sees it. Returns nullptr and sets `error` (naming the file and,
    // for a bad header, the byte offset) when the file cannot be read.
    static std::unique_ptr<AudioClip> loadWav(std::string name, const std::filesystem::path& file,
                                              std::string& error);
    // The same from the bytes of a WAV file; `origin` names them in the error.
    static std::unique_ptr<AudioClip> fromWavBytes(std::string name, const std::string& bytes, const std::string& origin,
                                                   std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::size_t frameCount() const;
    // Seconds.
    float length() const;

    // Where an audio backend keeps its own copy of the sound (freed with the clip).
    mutable std::shared_ptr<void> deviceData;

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int frequency_;
};

} // namespace orvo
