#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

// A sound: its layout and length, and its signed 16-bit samples, interleaved by channel. A clip
// read from a WAV or Ogg Vorbis file knows its length from the headers alone; the samples stay in the file until
// a device asks for them, so a run without sound never decodes and a long track is never held whole.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    // How the file holds the samples.
    enum class Format { Wav, OggVorbis };
    // A clip whose file is fetched in the background is Pending (no layout, no length) until the
    // file arrives and its header is read (Here), or it cannot be had (Failed).
    enum class Presence { Here, Pending, Failed };

    // The largest sound file read (minutes of stereo music fit with room to spare).
    static constexpr std::size_t kMaxWavBytes = 64u << 20;

    // Reads the header of a WAV file: every RIFF chunk size is checked against the file and the
    // layout against what SDL plays, but no sample is read. Layouts whose length only a decoder
    // knows (ADPCM, a-law, ...) are decoded at once and kept. Returns nullptr and sets `error`
    // (naming the file and, for a bad header, the byte offset) when the file cannot be played.
    static std::unique_ptr<AudioClip> loadWav(std::string name, const std::filesystem::path& file,
                                              std::string& error);
    // Reads the first and last page of an Ogg Vorbis file (see OggVorbisFile.h), no audio. Returns
    // nullptr and sets `error` (naming the file and the byte offset) when it cannot be played.
    static std::unique_ptr<AudioClip> loadOgg(std::string name, const std::filesystem::path& file,
                                              std::string& error);
    // loadOgg for a ".ogg" file, loadWav for any other.
    static std::unique_ptr<AudioClip> load(std::string name, const std::filesystem::path& file, std::string& error);
    // Decodes the bytes of a WAV file of any PCM layout SDL understands to 16-bit samples, keeping
    // its channels and rate; `origin` names them in the error.
    static std::unique_ptr<AudioClip> fromWavBytes(std::string name, const std::string& bytes, const std::string& origin,
                                                   std::string& error);

    // A clip of `file`, which is on its way.
    static std::unique_ptr<AudioClip> pending(std::string name, std::filesystem::path file);

    Presence presence() const { return presence_; }
    bool isHere() const { return presence_ == Presence::Here; }
    bool isPending() const { return presence_ == Presence::Pending; }
    // The file has arrived and `loaded` was read from it: this clip takes its layout and samples.
    void arrive(AudioClip&& loaded);
    // The file could not be had; `when` is the game time of the failure.
    void fail(double when);
    // Game time of the last failure.
    double failedAt() const { return failedAt_; }
    // Its file is being fetched again.
    void awaitAgain() { presence_ = Presence::Pending; }

    const std::string& name() const { return name_; }
    // The file the samples are read from; empty when they are in memory.
    const std::filesystem::path& file() const { return file_; }
    Format format() const { return format_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::size_t frameCount() const { return frames_; }
    // Seconds.
    float length() const;

    // The samples, read from the file now when they are not in memory; nothing is kept. False
    // (with `error` naming the file) when the file no longer holds what its header said.
    bool decode(std::vector<std::int16_t>& out, std::string& error) const;
    // The samples, read once and kept (empty, logged, when the file cannot be read).
    const std::vector<std::int16_t>& samples() const;

    // Where an audio backend keeps its own copy of the sound (freed with the clip).
    mutable std::shared_ptr<void> deviceData;

private:
    AudioClip(std::string name, std::filesystem::path file, Format format, int channels, int frequency,
              std::size_t frames);

    std::string name_;
    Presence presence_ = Presence::Here;
    double failedAt_ = 0.0;
    std::filesystem::path file_;
    Format format_ = Format::Wav;
    mutable std::vector<std::int16_t> samples_;
    mutable bool samplesRead_;
    int channels_;
    int frequency_;
    std::size_t frames_;
};

} // namespace orvo
