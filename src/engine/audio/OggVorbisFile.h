#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvo {

// The layout of an Ogg Vorbis file, known without decoding any audio: channels and rate from the
// identification header on the first page, the exact frame count from the last page's granule
// position (which also trims the encoder's padding).
struct OggVorbisLayout {
    int channels = 0;
    int frequency = 0;
    std::uint64_t frames = 0;
};

// Up to `n` bytes of a file from offset `at` (fewer at its end).
using ReadBytesAt = std::function<std::string(std::uint64_t at, std::size_t n)>;

// Reads the first and the last page of a single-stream Ogg Vorbis file of `size` bytes, checking
// each page's checksum, that the last page ends the stream and the file, and that the layout is
// one SDL plays. Empty when it is sound; otherwise the problem, starting with the byte offset.
std::string readOggVorbisLayout(std::uint64_t size, const ReadBytesAt& read, OggVorbisLayout& out);

// Decodes a whole Ogg Vorbis file to signed 16-bit samples interleaved by channel. The file must
// still hold `expected`; false with `error` naming the file otherwise.
bool decodeOggVorbis(const std::filesystem::path& file, const OggVorbisLayout& expected,
                     std::vector<std::int16_t>& out, std::string& error);

} // namespace orvo
