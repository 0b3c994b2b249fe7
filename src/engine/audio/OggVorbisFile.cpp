/*
 * Reads the layout and length of an Ogg Vorbis file from two pages, and decodes the whole file on
 * request. readOggVorbisLayout() checks the page at byte 0, takes channels and rate from it, then
 * searches backwards for the last page, whose granule position is the frame count. The page
 * helpers return an empty string for success or a message with a byte offset. decodeOggVorbis()
 * takes such a layout as its expectation and fails unless libvorbisfile yields exactly that many
 * samples.
 */
#include "engine/audio/OggVorbisFile.h"

#include <vorbis/vorbisfile.h>

#include <array>
#include <bit>
#include <cstring>

namespace orvo {
namespace {

constexpr std::size_t kPageHeaderBytes = 27;
// A page holds at most 255 segments of at most 255 bytes.
constexpr std::size_t kMaxPageBytes = kPageHeaderBytes + 255 + 255 * 255;
constexpr std::size_t kIdHeaderBytes = 30;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxFrequency = 192000;
// What a sound may take once decoded to 16-bit samples (twelve minutes of stereo): far beyond any
// track, and a bound on what a card asking for the samples allocates.
constexpr std::uint64_t kMaxDecodedBytes = 128u << 20;

constexpr unsigned kBeginsStream = 0x02;
constexpr unsigned kEndsStream = 0x04;

// Reads a little-endian number, starting from its highest byte: 44 AC 00 00 gives 0xAC44 = 44100.
// The cast stops a char above 0x7F from sign-extending; the caller makes sure at + width lies
// inside bytes.
std::uint64_t le(const std::string& bytes, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint32_t oggCrc(const std::string& page) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            // Ogg's CRC shifts out the top bit first, starts at 0 and has no final inversion, so
            // zlib's crc32 gives other values.
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The checksum field itself counts as zeros.
        const unsigned char byte = (i >= 22 && i < 26) ? 0 : static_cast<unsigned char>(page[i]);
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

struct Page {
    unsigned flags = 0;
    std::int64_t granule = 0;
    std::uint32_t serial = 0;
    std::string lacing;  // the segment table
    std::string body;
    std::size_t bytes = 0;
};

std::string at(std::uint64_t offset) { return "at byte " + std::to_string(offset) + ": "; }

// The page starting at `offset`; empty when it is whole and its checksum holds.
std::string readPage(std::uint64_t size, const ReadBytesAt& read, std::uint64_t offset, Page& page) {
    const std::string head = read(offset, kPageHeaderBytes);
    if (head.size() < kPageHeaderBytes || head.compare(0, 4, "OggS") != 0) return at(offset) + "not an Ogg page";
    if (head[4] != 0) return at(offset + 4) + "Ogg version " + std::to_string(static_cast<unsigned char>(head[4]));
    const std::size_t segments = static_cast<unsigned char>(head[26]);
    page.lacing = read(offset + kPageHeaderBytes, segments);
    if (page.lacing.size() < segments) return at(offset) + "the file ends inside a page";
    std::size_t bodyBytes = 0;
    for (unsigned char l : page.lacing) bodyBytes += l;
    // A segment table of {30} gives 27 + 1 + 30 = 58 bytes, the size of a page holding just the
    // identification header.
    page.bytes = kPageHeaderBytes + segments + bodyBytes;
    if (offset + page.bytes > size) return at(offset) + "the file ends inside a page";
    page.body = read(offset + kPageHeaderBytes + segments, bodyBytes);
    if (page.body.size() < bodyBytes) return at(offset) + "the file ends inside a page";
    if (oggCrc(head + page.lacing + page.body) != le(head, 22, 4)) return at(offset + 22) + "the page's checksum is wrong";
    // Filled in only once the checksum holds. A failed call may already have overwritten lacing,
    // bytes and body, so page is usable only on success.
    page.flags = static_cast<unsigned char>(head[5]);
    page.granule = static_cast<std::int64_t>(le(head, 6, 8));
    page.serial = static_cast<std::uint32_t>(le(head, 14, 4));
    return {};
}

std::string readIdHeader(const Page& first, OggVorbisLayout& out) {
    const std::uint64_t body = kPageHeaderBytes + first.lacing.size();
    if (!(first.flags & kBeginsStream)) return at(5) + "the first page does not begin a stream";
    // A segment of 30, being under 255, ends its packet there, and readPage() made the body at
    // least that long, so the fixed offsets up to 29 are in range.
    if (first.lacing.empty() || static_cast<unsigned char>(first.lacing[0]) != kIdHeaderBytes ||
        first.body.compare(0, 7, "\x01vorbis") != 0)
        return at(body) + "no Vorbis identification header";
    if (le(first.body, 7, 4) != 0) return at(body + 7) + "Vorbis version " + std::to_string(le(first.body, 7, 4));
    const int channels = static_cast<unsigned char>(first.body[11]);
    if (channels < 1 || channels > kMaxChannels)
        return at(body + 11) + std::to_string(channels) + " channels (1 to " + std::to_string(kMaxChannels) + " play)";
    const auto rate = static_cast<std::uint32_t>(le(first.body, 12, 4));
    // Compared while unsigned, so a huge rate is refused here rather than turning negative in the
    // cast to int.
    if (rate < 1 || rate > kMaxFrequency) return at(body + 12) + "a rate of " + std::to_string(rate) + " Hz";
    if (!(first.body[29] & 1)) return at(body + 29) + "the identification header is not framed";
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    return {};
}

// The last page is found from the end: the latest "OggS" in the final page's reach that starts a
// whole page with a good checksum (audio bytes may hold "OggS" by chance). That page must end the
// file; if it does not, the problem of the broken page after it (a cut or a bad checksum) is the
// one to report.
std::string findLastPage(std::uint64_t size, const ReadBytesAt& read, std::uint64_t& offset, Page& page) {
    // A page that ends the file cannot start earlier than this, so at most 65307 bytes are
    // searched.
    const std::uint64_t from = size > kMaxPageBytes ? size - kMaxPageBytes : 0;
    const std::string tail = read(from, static_cast<std::size_t>(size - from));
    std::string nearerProblem;
    // k = 0 ends the loop explicitly, since k - 1 would wrap to npos and search the whole tail
    // again.
    for (std::size_t k = tail.rfind("OggS"); k != std::string::npos;
         k = k == 0 ? std::string::npos : tail.rfind("OggS", k - 1)) {
        const std::string problem = readPage(size, read, from + k, page);
        if (!problem.empty()) {
            // The first failure met is the one nearest the end of the file, and later ones don't
            // replace it.
            if (nearerProblem.empty()) nearerProblem = problem;
            continue;
        }
        offset = from + k;
        if (offset + page.bytes == size) return {};
        if (!nearerProblem.empty()) return nearerProblem;
        // With a size of 1000 and a 58-byte page at 900, this reports 42 bytes at byte 958.
        return at(offset + page.bytes) + std::to_string(size - offset - page.bytes) + " bytes follow the last page";
    }
    return nearerProblem.empty() ? at(from) + "no Ogg page at the end of the file" : nearerProblem;
}

} // namespace

std::string readOggVorbisLayout(std::uint64_t size, const ReadBytesAt& read, OggVorbisLayout& out) {
    Page first;
    if (std::string problem = readPage(size, read, 0, first); !problem.empty()) return problem;
    if (std::string problem = readIdHeader(first, out); !problem.empty()) return problem;
    std::uint64_t lastAt = 0;
    Page last;
    if (std::string problem = findLastPage(size, read, lastAt, last); !problem.empty()) return problem;
    if (lastAt == 0) return at(0) + "no audio pages";
    if (last.serial != first.serial) return at(lastAt + 14) + "the last page belongs to another stream";
    if (!(last.flags & kEndsStream)) return at(lastAt + 5) + "the last page does not end the stream (cut short?)";
    // Dividing the limit keeps a huge granule from overflowing a product; stereo allows 134217728
    // / 4 = 33554432 frames. Ogg uses -1 for a page on which no packet ends, and that is no
    // length.
    if (last.granule < 0 ||
        static_cast<std::uint64_t>(last.granule) > kMaxDecodedBytes / (2 * static_cast<std::uint64_t>(out.channels)))
        return at(lastAt + 6) + "a length of " + std::to_string(last.granule) + " frames";
    out.frames = static_cast<std::uint64_t>(last.granule);
    return {};
}

bool decodeOggVorbis(const std::filesystem::path& file, const OggVorbisLayout& expected,
                     std::vector<std::int16_t>& out, std::string& error) {
    OggVorbis_File vf;
    // A failed ov_fopen needs no ov_clear. out keeps its old content on this path, while the later
    // failure empties it.
    if (const int code = ov_fopen(file.string().c_str(), &vf); code != 0) {
        error = file.string() + ": cannot be decoded as Ogg Vorbis (libvorbisfile error " + std::to_string(code) + ")";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    // Counts samples across channels: 1000 stereo frames are 2000.
    const std::size_t wanted = static_cast<std::size_t>(expected.frames) * static_cast<std::size_t>(expected.channels);
    bool ok = info && info->channels == expected.channels && info->rate == expected.frequency;
    out.clear();
    if (ok) out.resize(wanted);
    std::size_t filled = 0;
    // ov_read is asked for the machine's own byte order, so the memcpy needs no swapping.
    constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
    while (ok) {
        char buffer[8192];
        int section = 0;
        const long got = ov_read(&vf, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
        // End of the stream; too few samples are caught by the check after the loop.
        if (got == 0) break;
        // got counts bytes, so a full buffer of 8192 is 4096 samples; a negative code is kept out
        // of the unsigned division.
        const std::size_t samples = got > 0 ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0;
        // A hole, a second stream or more audio than the header said: not the file that was read.
        if (got < 0 || section != 0 || filled + samples > wanted) {
            ok = false;
            break;
        }
        std::memcpy(out.data() + filled, buffer, samples * sizeof(std::int16_t));
        filled += samples;
    }
    ov_clear(&vf);
    if (!ok || filled != wanted) {
        error = file.string() + ": changed since its header was read";
        out.clear();
        return false;
    }
    return true;
}

} // namespace orvo
