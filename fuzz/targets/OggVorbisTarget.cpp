// Ogg Vorbis files of the resources: a layout SDL plays or a problem at a byte offset; a file with
// a sound layout decodes to exactly that many samples or is refused naming the file.
#include "FuzzTargets.h"

#include <unistd.h>

#include <fstream>

#include "engine/audio/OggVorbisFile.h"

namespace orvo::fuzz {
namespace {

// Decoding goes through a file, as the sound card does; small layouts only, to keep runs quick.
constexpr std::uint64_t kMaxDecodedSamples = 1u << 20;

std::string decodeThroughFile(std::string_view bytes, const OggVorbisLayout& layout) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvo-fuzz-" + std::to_string(::getpid()) + ".ogg");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return {};  // no room to try; not the reader's fault
    }
    std::vector<std::int16_t> samples;
    std::string error;
    const bool decoded = decodeOggVorbis(file, layout, samples, error);
    std::filesystem::remove(file);
    if (decoded && samples.size() != layout.frames * static_cast<std::uint64_t>(layout.channels))
        return "decoded " + std::to_string(samples.size()) + " samples for a layout of " + std::to_string(layout.frames) +
               " frames";
    if (!decoded && error.find(file.string()) == std::string::npos) return "the decoding error does not name the file: " + error;
    return {};
}

std::uint32_t pageCrc(std::string_view page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : static_cast<unsigned char>(page[i])) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// The bytes with the checksum of every whole page put right, so that mutations reach what lies
// behind the checksum test instead of stopping there.
std::string withPageChecksums(std::string_view bytes) {
    std::string out(bytes);
    for (std::size_t at = out.find("OggS"); at != std::string::npos; at = out.find("OggS", at + 1)) {
        if (at + 27 > out.size()) break;
        const std::size_t segments = static_cast<unsigned char>(out[at + 26]);
        if (at + 27 + segments > out.size()) break;
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(out[at + 27 + i]);
        if (at + size > out.size()) continue;
        const std::uint32_t crc = pageCrc(std::string_view(out).substr(at, size));
        for (int i = 0; i < 4; ++i) out[at + 22 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xff);
    }
    return out;
}

std::string readAndDecode(std::string_view bytes) {
    const ReadBytesAt read = [bytes](std::uint64_t at, std::size_t n) {
        if (at >= bytes.size()) return std::string();
        return std::string(bytes.substr(static_cast<std::size_t>(at), n));
    };
    OggVorbisLayout layout;
    const std::string problem = readOggVorbisLayout(bytes.size(), read, layout);
    if (!problem.empty()) return startsWith(problem, "at byte ") ? std::string() : "the problem names no place: " + problem;
    if (layout.channels < 1 || layout.channels > 8) return "accepted " + std::to_string(layout.channels) + " channels";
    if (layout.frequency < 1 || layout.frequency > 192000) return "accepted a rate of " + std::to_string(layout.frequency);
    if (layout.frames * static_cast<std::uint64_t>(layout.channels) > kMaxDecodedSamples) return {};
    return decodeThroughFile(bytes, layout);
}

} // namespace

std::string oggVorbis(std::string_view bytes) {
    if (std::string problem = readAndDecode(bytes); !problem.empty()) return problem;
    return readAndDecode(withPageChecksums(bytes));
}

} // namespace orvo::fuzz
