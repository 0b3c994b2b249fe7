/*
 * Builds sound clips from WAV and Ogg Vorbis files or from WAV bytes in memory, and hands out
 * their 16-bit samples. Loading a file checks its headers first; for Ogg Vorbis and plain WAV
 * layouts that already gives channels, rate and frame count, so the samples stay in the file until
 * samples() or decode() asks for them. Other WAV layouts are decoded at load, since their length
 * isn't known otherwise. A clip can also start as a placeholder from pending(), later settled by
 * arrive() or fail(). Failures come back as text in `error`, with the file or origin put in front
 * by the outer functions.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>
#include <system_error>

#include "engine/audio/OggVorbisFile.h"
#include "engine/core/Debug.h"
#include "engine/resources/FileBytes.h"

namespace orvo {

// Channels and frequency below 1 become 1, which keeps both divisions, here and in length(), away
// from zero. frames_ is computed from the members because the `samples` parameter has already been
// moved from, so samples_ and channels_ must be declared before frames_ in the class. 10 samples
// with 2 channels give 5 frames.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), samplesRead_(true), channels_(channels < 1 ? 1 : channels),
      frequency_(frequency < 1 ? 1 : frequency), frames_(samples_.size() / static_cast<std::size_t>(channels_)) {}

// For clips known by their headers: the values are stored as given, without clamping, and
// samplesRead_ starts false so the first samples() call goes to the file.
AudioClip::AudioClip(std::string name, std::filesystem::path file, Format format, int channels, int frequency,
                     std::size_t frames)
    : name_(std::move(name)), file_(std::move(file)), format_(format), samplesRead_(false), channels_(channels),
      frequency_(frequency), frames_(frames) {}

// The placeholder has 1 channel, 1 Hz and 0 frames, so length() is 0 rather than a division by
// zero until arrive() brings the real values.
std::unique_ptr<AudioClip> AudioClip::pending(std::string name, std::filesystem::path file) {
    // Must come before the next statement, which moves `file` away.
    const Format format = file.extension() == ".ogg" ? Format::OggVorbis : Format::Wav;
    std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(file), format, 1, 1, 0));
    clip->presence_ = Presence::Pending;
    return clip;
}

// Fills this object in place, so pointers to the pending clip stay valid; the name is kept.
// Copying samplesRead_ matters: a samples() call made while pending has set it to true with
// nothing read, and the loaded clip's value lets the file be read after all.
void AudioClip::arrive(AudioClip&& loaded) {
    file_ = std::move(loaded.file_);
    format_ = loaded.format_;
    samples_ = std::move(loaded.samples_);
    samplesRead_ = loaded.samplesRead_;
    channels_ = loaded.channels_;
    frequency_ = loaded.frequency_;
    frames_ = loaded.frames_;
    presence_ = Presence::Here;
}

// Leaves the frame count alone, so a pending clip that fails keeps length 0. The time is stored as
// passed; its clock is the caller's.
void AudioClip::fail(double when) {
    presence_ = Presence::Failed;
    failedAt_ = when;
}

// Divides in double because a float can't hold each whole number above 16,777,216, a count long
// clips can pass. 66,150 frames at 44,100 Hz give 1.5 seconds.
float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(frames_) / static_cast<double>(frequency_));
}

namespace {

// Little-endian, built from the highest byte down: 10 27 00 00 (hex) gives 0x2710, 10,000. The
// cast to unsigned char stops bytes from 0x80 up from being sign-extended into the upper bits. The
// caller makes sure that four bytes exist at `at`.
std::uint32_t le32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

int le16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Up to `n` bytes of a WAV source from offset `at` (fewer at its end).
using ReadAt = std::function<std::string(std::uint64_t at, std::size_t n)>;

// What the RIFF chunks of a WAV say, without its samples.
struct WavChunks {
    std::uint64_t fmtAt = 0;  // where the 'fmt ' chunk's body starts
    std::string fmt;          // its first bytes (the fields every layout shares)
    std::uint64_t dataSize = 0;
    bool hasFmt = false;
    bool hasData = false;
};

// Enough for the last field readFormat() takes, the two bytes at offset 14.
constexpr std::size_t kFmtBytesRead = 16;
// Real files hold a handful; a file of millions of empty chunks is not a sound.
constexpr int kMaxChunks = 1024;

// Walks the RIFF chunks: every size a header claims must fit in the bytes that follow it, so no
// reader allocates or reads for data the file does not hold. Empty when the layout is sound.
std::string walkChunks(std::uint64_t size, const ReadAt& read, WavChunks& out) {
    const std::string head = size >= 12 ? read(0, 12) : std::string();
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE")
        return "at byte 0: not a RIFF/WAVE file";
    // Added in 64 bits, so a claimed size near 4 GiB can't wrap round to a small end that would
    // pass the next check.
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(le32(head, 4));
    if (riffEnd > size)
        return "at byte 4: the RIFF header claims " + std::to_string(riffEnd - 8) + " bytes, the file holds " +
               std::to_string(size - 8);
    std::uint64_t at = 12;
    // The condition also guards the subtraction below: with at + 8 <= riffEnd, riffEnd - at - 8
    // can't go below zero and wrap. Up to 7 stray bytes at the end are ignored.
    for (int chunks = 0; at + 8 <= riffEnd; ++chunks) {
        if (chunks == kMaxChunks)
            return "at byte " + std::to_string(at) + ": more than " + std::to_string(kMaxChunks) + " chunks";
        const std::string header = read(at, 8);
        if (header.size() < 8) return "at byte " + std::to_string(at) + ": the file ends inside a chunk header";
        const std::string id = header.substr(0, 4);
        const std::uint64_t chunk = le32(header, 4);
        if (chunk > riffEnd - at - 8)
            return "at byte " + std::to_string(at) + ": chunk '" + id + "' claims " + std::to_string(chunk) +
                   " bytes, only " + std::to_string(riffEnd - at - 8) + " follow";
        // The first chunk of a kind counts; later duplicates are stepped over like unknown chunks.
        if (id == "fmt " && !out.hasFmt) {
            out.hasFmt = true;
            out.fmtAt = at + 8;
            out.fmt = read(at + 8, static_cast<std::size_t>(std::min<std::uint64_t>(chunk, kFmtBytesRead)));
        } else if (id == "data" && !out.hasData) {
            out.hasData = true;
            out.dataSize = chunk;
        }
        // Chunks are padded to an even length, and the pad byte isn't in the claimed size. A
        // 5-byte chunk at 12 puts the next header at 12 + 8 + 5 + 1 = 26.
        at += 8 + chunk + (chunk & 1);
    }
    if (!out.hasFmt) return "no 'fmt ' chunk";
    if (!out.hasData) return "no 'data' chunk";
    return {};
}

std::string walkChunks(std::string_view bytes, WavChunks& out) {
    return walkChunks(bytes.size(), [bytes](std::uint64_t at, std::size_t n) {
        // substr() throws when the start lies beyond the end, hence the test; a count that runs
        // past the end is merely cut short.
        return at >= bytes.size() ? std::string() : std::string(bytes.substr(static_cast<std::size_t>(at), n));
    }, out);
}

// The fields every layout shares, from the start of the 'fmt ' chunk.
struct WavFormat {
    int tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Reads the format; empty when it is one SDL could play.
std::string readFormat(const WavChunks& chunks, WavFormat& f) {
    // Comes before the field reads, since le16() and le32() don't check their bounds.
    if (chunks.fmt.size() < kFmtBytesRead)
        return "at byte " + std::to_string(chunks.fmtAt - 8) + ": chunk 'fmt ' holds " +
               std::to_string(chunks.fmt.size()) + " bytes, a format needs " + std::to_string(kFmtBytesRead);
    f.tag = le16(chunks.fmt, 0);
    f.channels = le16(chunks.fmt, 2);
    f.rate = le32(chunks.fmt, 4);
    f.blockAlign = le16(chunks.fmt, 12);
    f.bits = le16(chunks.fmt, 14);
    if (f.channels < 1) return "at byte " + std::to_string(chunks.fmtAt + 2) + ": no channels";
    // The upper bound is there because loadWav() casts the rate to int.
    if (f.rate < 1 || f.rate > static_cast<std::uint32_t>(INT32_MAX))
        return "at byte " + std::to_string(chunks.fmtAt + 4) + ": a rate of " + std::to_string(f.rate) + " Hz";
    return {};
}

// Plain integer and float samples: the length is the data size over the frame size. Other layouts
// (and odd block sizes) need a decoder to know it.
bool lengthFromHeader(const WavFormat& f) {
    // A match here also means blockAlign is at least 1, which loadWav() relies on when it divides
    // by it. 16-bit stereo needs 2 * 16 / 8 = 4; a header that says otherwise sends the file to
    // the full decode.
    const bool pcm = f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floats = f.tag == 3 && f.bits == 32;
    return (pcm || floats) && f.channels <= 8 && f.blockAlign == f.channels * f.bits / 8;
}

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
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input. 1,000 bytes of 8-bit sound end up as 2,000 bytes, 1,000 samples.
    std::vector<Uint8> buffer(static_cast<std::size_t>(size) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), data, size);
    int converted = static_cast<int>(size);
    // 1 means a conversion is needed; 0 means the data already is signed 16-bit, and the copied
    // bytes are used as they are.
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

struct Decoded {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int frequency = 0;
};

// Decodes the bytes of a whole WAV file; `error` (without the origin) when they cannot be.
bool decodeWav(const std::string& bytes, Decoded& out, std::string& error) {
    if (bytes.size() > AudioClip::kMaxWavBytes) {
        error = "larger than " + std::to_string(AudioClip::kMaxWavBytes) + " bytes";
        return false;
    }
    WavChunks chunks;
    // Runs before SDL sees the bytes, so the chunk sizes SDL works from have been checked against
    // the real length.
    if (const std::string problem = walkChunks(bytes, chunks); !problem.empty()) {
        error = problem;
        return false;
    }
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 size = 0;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close `in` itself, on failure too, so it must not be closed again here.
    if (!in || !SDL_LoadWAV_RW(in, 1, &wavFormat, &data, &size)) {
        error = SDL_GetError();
        return false;
    }
    if (wavFormat.channels < 1) {
        SDL_FreeWAV(data);
        error = "no channels";
        return false;
    }
    const bool ok = toS16(wavFormat, data, size, out.samples, error);
    // toS16() has copied what it needs, so SDL's buffer is freed before the result is looked at,
    // covering both outcomes.
    SDL_FreeWAV(data);
    if (!ok) return false;
    // Drop a trailing partial frame so every frame has all its channels.
    out.samples.resize(out.samples.size() - out.samples.size() % wavFormat.channels);
    out.channels = wavFormat.channels;
    out.frequency = wavFormat.freq;
    return true;
}

// Opens a sound file for its headers; false with `error` naming the file when it cannot be read or is too large.
bool openSound(const std::filesystem::path& file, std::uint64_t& size, std::ifstream& in, std::string& error) {
    std::error_code ec;
    size = std::filesystem::file_size(file, ec);
    in.open(file, std::ios::binary);
    if (ec || !in) {
        error = file.string() + ": cannot be read" + (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    if (size > AudioClip::kMaxWavBytes) {
        error = file.string() + ": larger than " + std::to_string(AudioClip::kMaxWavBytes) + " bytes";
        return false;
    }
    return true;
}

// The stream is captured by reference and must outlive the returned reader.
ReadAt readerOf(std::ifstream& in) {
    return [&in](std::uint64_t at, std::size_t n) {
        std::string out(n, '\0');
        // A read that hit the end leaves the stream in a failed state, and later reads would
        // return nothing without this reset.
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        in.read(out.data(), static_cast<std::streamsize>(n));
        out.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        return out;
    };
}

bool readWavFile(const std::filesystem::path& file, Decoded& out, std::string& error) {
    std::string bytes;
    if (!readFileBytes(file, AudioClip::kMaxWavBytes, bytes, error)) return false;
    if (!decodeWav(bytes, out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<AudioClip> AudioClip::loadWav(std::string name, const std::filesystem::path& file,
                                              std::string& error) {
    std::uint64_t size = 0;
    std::ifstream in;
    if (!openSound(file, size, in, error)) return nullptr;
    WavChunks chunks;
    WavFormat format;
    std::string problem = walkChunks(size, readerOf(in), chunks);
    if (problem.empty()) problem = readFormat(chunks, format);
    if (!problem.empty()) {
        error = file.string() + ": " + problem;
        return nullptr;
    }
    // 176,400 data bytes with a block of 4 make 44,100 frames, found without reading a sample.
    if (lengthFromHeader(format))
        return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), file, Format::Wav, format.channels,
                                                        static_cast<int>(format.rate),
                                                        static_cast<std::size_t>(chunks.dataSize) /
                                                            static_cast<std::size_t>(format.blockAlign)));
    // The decoded clip is built without a file path, so it keeps its samples in memory and
    // decode() copies them from there.
    Decoded decoded;
    if (!readWavFile(file, decoded, error)) return nullptr;
    return std::make_unique<AudioClip>(std::move(name), std::move(decoded.samples), decoded.channels, decoded.frequency);
}

std::unique_ptr<AudioClip> AudioClip::loadOgg(std::string name, const std::filesystem::path& file,
                                              std::string& error) {
    std::uint64_t size = 0;
    std::ifstream in;
    if (!openSound(file, size, in, error)) return nullptr;
    OggVorbisLayout layout;
    if (const std::string problem = readOggVorbisLayout(size, readerOf(in), layout); !problem.empty()) {
        error = file.string() + ": " + problem;
        return nullptr;
    }
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), file, Format::OggVorbis, layout.channels,
                                                    layout.frequency, static_cast<std::size_t>(layout.frames)));
}

// The extension test must stay the same as the one in pending(), so that a placeholder has the
// format its file is loaded with.
std::unique_ptr<AudioClip> AudioClip::load(std::string name, const std::filesystem::path& file, std::string& error) {
    if (file.extension() == ".ogg") return loadOgg(std::move(name), file, error);
    return loadWav(std::move(name), file, error);
}

// `origin` serves just to name the source in errors; the clip doesn't keep it.
std::unique_ptr<AudioClip> AudioClip::fromWavBytes(std::string name, const std::string& bytes,
                                                   const std::string& origin, std::string& error) {
    Decoded decoded;
    if (!decodeWav(bytes, decoded, error)) {
        error = origin + ": " + error;
        return nullptr;
    }
    return std::make_unique<AudioClip>(std::move(name), std::move(decoded.samples), decoded.channels, decoded.frequency);
}

// Gives the caller its own copy and leaves the clip unchanged: from memory when the samples are
// there, otherwise freshly read from the file.
bool AudioClip::decode(std::vector<std::int16_t>& out, std::string& error) const {
    if (!isHere()) {
        error = file_.string() + (isPending() ? ": not here yet" : ": could not be fetched");
        return false;
    }
    if (file_.empty() || samplesRead_) {
        out = samples_;
        return true;
    }
    if (format_ == Format::OggVorbis)
        return decodeOggVorbis(file_, {channels_, frequency_, frames_}, out, error);
    Decoded decoded;
    if (!readWavFile(file_, decoded, error)) return false;
    // The file may have been replaced since loading. Samples that disagree with the stored header
    // values are refused, because length() and anyone using channels_ or frequency_ would no
    // longer match them.
    if (decoded.channels != channels_ || decoded.frequency != frequency_ ||
        decoded.samples.size() != frames_ * static_cast<std::size_t>(channels_)) {
        error = file_.string() + ": changed since its header was read";
        return false;
    }
    out = std::move(decoded.samples);
    return true;
}

// Reads the file at the first call and keeps the result, so that call may be slow. The reference
// points at the clip's own vector, whose contents arrive() replaces.
const std::vector<std::int16_t>& AudioClip::samples() const {
    if (!samplesRead_) {
        std::string error;
        if (!decode(samples_, error)) Debug::logError("sound '" + name_ + "' cannot be read: " + error);
        // Set after a failure too, so a broken file is logged once instead of being read again at
        // each call.
        samplesRead_ = true;
    }
    return samples_;
}

} // namespace orvo
