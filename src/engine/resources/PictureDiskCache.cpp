/*
 * Keeps finished RGBA32 pictures as files named by content hash and size, each a 32-byte header
 * followed by packed pixel rows. Reading goes from name to header checks, then pixels, then
 * checksum; a file that fails a check is deleted, so the caller makes the picture again. Writing
 * goes through a temporary file and a rename, then trims the folder, oldest write time first. The
 * folder and its bound are process-wide and set through useFolder; while the folder is empty, read
 * finds nothing and write does nothing.
 */
#include "engine/resources/PictureDiskCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace orvo {
namespace {

// The last figure goes up whenever pictures come out differently (the rasteriser, the resampling),
// so files an older game kept are refused and made again.
constexpr char kMagic[8] = {'O', 'R', 'V', 'O', 'P', 'I', 'X', '1'};
// Layout, with numbers little-endian: magic at 0, width at 8, height at 12, content hash at 16,
// pixel hash at 24; 8 + 4 + 4 + 8 + 8 = 32. writeFile, headerProblem and readFile all use these
// offsets, so they change together.
constexpr std::size_t kHeaderBytes = 32;
constexpr int kLargestSide = 8192;

// A static inside the function is built on first use, so the order in which other globals start up
// does not matter.
std::filesystem::path& cacheFolder() {
    static std::filesystem::path folder;
    return folder;
}
std::uintmax_t mostBytes = PictureDiskCache::kMostBytes;

// Lowest byte first whatever the machine's own order: 300 in 4 bytes becomes 2C 01 00 00. The
// caller provides room for `bytes` bytes, at most 8.
void putLittle(unsigned char* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Starts from the highest byte, so each shift makes room for the next lower one: 2C 01 00 00 gives
// 0x12C, which is 300.
std::uint64_t getLittle(const unsigned char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

// Padded to 16 digits, so 255 gives 00000000000000ff; the 17th char holds the terminator.
std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Goes within the bound by removing the files used longest ago; a read marks a file as used.
void keepWithinBound(const std::filesystem::path& folder) {
    struct Kept {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Kept> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    // A folder that cannot be opened yields no entries, so the total stays 0 and nothing is
    // removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // A file still being written ends in .part and digits, so another thread's unfinished
        // write is neither counted nor removed.
        if (entry.path().extension() != ".rgba") continue;
        const std::uintmax_t bytes = entry.file_size(ec);
        if (ec) continue;
        files.push_back({entry.path(), entry.last_write_time(ec), bytes});
        total += bytes;
    }
    if (total <= mostBytes) return;
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& file : files) {
        if (total <= mostBytes) break;
        // Only a removal that happened lowers the total; otherwise the loop goes on to the next
        // oldest. With a bound of 100 and files of 50, 40 and 30, oldest first, removing the 50
        // leaves 70 and the loop stops.
        if (std::filesystem::remove(file.path, ec)) total -= file.bytes;
    }
}

} // namespace

// Both file names and pixel checksums come from this, so changing any step makes existing cache
// files miss or fail their check. 20 bytes are taken as two 8-byte words and then four single
// bytes.
std::uint64_t hashBytes(const void* data, std::size_t size) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since the data need not be aligned for a
        // 64-bit read.
        std::memcpy(&word, bytes + at, 8);
        h = (h ^ word) * kPrime;
        // Multiplying carries changes only towards higher bits; this folds the high bits back
        // down.
        h ^= h >> 29;
    }
    for (; at < size; ++at) h = (h ^ bytes[at]) * kPrime;
    return h ^ size;
}

void PictureDiskCache::useFolder(std::filesystem::path folder, std::uintmax_t most) {
    cacheFolder() = std::move(folder);
    mostBytes = most;
}
const std::filesystem::path& PictureDiskCache::folder() { return cacheFolder(); }

// For example, hash 255 at 64x32 gives 00000000000000ff-64x32.rgba in the cache folder.
std::filesystem::path PictureDiskCache::fileFor(std::uint64_t contentHash, int w, int h) {
    return cacheFolder() / (hex(contentHash) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".rgba");
}

namespace {

// Why the file's header is not that of a picture of these contents (at w x h, or of any size up
// to the largest side when w is 0), and where; the header's size in fileW and fileH.
std::string headerProblem(const unsigned char* header, std::size_t got, std::uint64_t contentHash, int w, int h,
                          std::size_t& at, std::uint64_t& fileW, std::uint64_t& fileH) {
    at = 0;
    // Comes before any field is read, because bytes the file did not supply are just the zeros of
    // the caller's buffer.
    if (got < kHeaderBytes) return "shorter than its 32-byte header";
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return "not a picture cache file";
    at = 8;
    fileW = getLittle(header + 8, 4);
    fileH = getLittle(header + 12, 4);
    if (w > 0 && (fileW != static_cast<std::uint64_t>(w) || fileH != static_cast<std::uint64_t>(h)))
        return "holds " + std::to_string(fileW) + "x" + std::to_string(fileH) + " pixels, not the " + std::to_string(w) +
               "x" + std::to_string(h) + " of its name";
    // Still needed when w is 0 and no size was compared: it bounds the allocation and the casts to
    // int in readFile.
    if (fileW == 0 || fileH == 0 || fileW > kLargestSide || fileH > kLargestSide)
        return "holds " + std::to_string(fileW) + "x" + std::to_string(fileH) + " pixels; 1 to " +
               std::to_string(kLargestSide) + " a side are read";
    at = 16;
    if (getLittle(header + 16, 8) != contentHash) return "made from other contents than its name says";
    return {};
}

} // namespace

SDL_Surface* PictureDiskCache::read(std::uint64_t contentHash, int w, int h, std::string& problem) {
    if (cacheFolder().empty() || w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide) return nullptr;
    const std::filesystem::path file = fileFor(contentHash, w, h);
    std::string why;
    SDL_Surface* surface = readFile(file, contentHash, why, w, h);
    std::error_code ec;
    if (surface) {
        // keepWithinBound sorts by this time, so touching the file makes it the last to go. A
        // failure here only lets it age sooner.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
        return surface;
    }
    // No reason given means there was no file or no memory for the surface, so whatever is on disk
    // stays.
    if (why.empty()) return nullptr;
    std::filesystem::remove(file, ec);
    problem = why + "; it is removed and the picture made again";
    return nullptr;
}

// Leaves `problem` alone when the file cannot be opened or the surface cannot be made; read relies
// on that to tell a miss from a bad file.
SDL_Surface* PictureDiskCache::readFile(const std::filesystem::path& file, std::uint64_t contentHash,
                                        std::string& problem, int w, int h) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::array<unsigned char, kHeaderBytes> header{};
    in.read(reinterpret_cast<char*>(header.data()), kHeaderBytes);
    std::size_t at = 0;
    std::uint64_t fileW = 0, fileH = 0;
    std::string why =
        headerProblem(header.data(), static_cast<std::size_t>(in.gcount()), contentHash, w, h, at, fileW, fileH);
    SDL_Surface* surface = nullptr;
    if (why.empty()) {
        const int sw = static_cast<int>(fileW), sh = static_cast<int>(fileH);
        surface = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface || surface->pitch != sw * 4) {
            SDL_FreeSurface(surface);
            return nullptr;  // no memory for it now: made as if it were not kept
        }
        // SDL's rows of 32-bit pixels are packed, as the file's are.
        const std::size_t pixelBytes = static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) * 4;
        in.read(static_cast<char*>(surface->pixels), static_cast<std::streamsize>(pixelBytes));
        const auto got = static_cast<std::size_t>(in.gcount());
        // Looks one byte further only after a full read. A 2x2 picture needs 16 bytes of pixels,
        // so a 49th byte in the file makes it too long.
        const bool longer = got == pixelBytes && in.peek() != std::ifstream::traits_type::eof();
        at = kHeaderBytes;
        if (got != pixelBytes || longer)
            why = "holds " + std::string(longer ? "more than " : "") + std::to_string(got) + " bytes of pixels, not the " +
                  std::to_string(pixelBytes) + " of " + std::to_string(sw) + "x" + std::to_string(sh);
        else if (hashBytes(surface->pixels, pixelBytes) != getLittle(&header[24], 8)) {
            at = 24;
            why = "its pixels do not match their checksum";
        }
    }
    if (why.empty()) return surface;
    // Also reached with a null surface when the header was refused; SDL_FreeSurface ignores null.
    SDL_FreeSurface(surface);
    problem = "picture cache file " + file.string() + " at byte " + std::to_string(at) + ": " + why;
    return nullptr;
}

// True means nothing went wrong, not that a file exists: a cache that is off and a surface it does
// not keep both count as success.
bool PictureDiskCache::write(std::uint64_t contentHash, const SDL_Surface& rgba, std::string& problem) {
    if (cacheFolder().empty()) return true;
    if (rgba.format->format != SDL_PIXELFORMAT_RGBA32 || rgba.w <= 0 || rgba.h <= 0 || rgba.w > kLargestSide ||
        rgba.h > kLargestSide)
        return true;  // nothing the cache keeps
    std::error_code ec;
    // An error is not looked at here, because a missing folder makes writeFile fail to open its
    // file and report that.
    std::filesystem::create_directories(cacheFolder(), ec);
    if (!writeFile(fileFor(contentHash, rgba.w, rgba.h), contentHash, rgba, problem)) return false;
    keepWithinBound(cacheFolder());
    return true;
}

bool PictureDiskCache::writeFile(const std::filesystem::path& file, std::uint64_t contentHash, const SDL_Surface& rgba,
                                 std::string& problem) {
    if (rgba.format->format != SDL_PIXELFORMAT_RGBA32 || rgba.w <= 0 || rgba.h <= 0 || rgba.w > kLargestSide ||
        rgba.h > kLargestSide) {
        problem = "picture cache file " + file.string() + " cannot hold a picture of " + std::to_string(rgba.w) + "x" +
                  std::to_string(rgba.h) + " in another format than RGBA32";
        return false;
    }
    std::error_code ec;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba.w) * 4;
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(rgba.h);
    // Rows with a gap at their end are packed first; packed ones are written as they are.
    std::vector<char> packed;
    const char* pixels = static_cast<const char*>(rgba.pixels);
    // SDL may pad rows: at width 3 a row needs 12 bytes, and with a pitch of 16 the 4 extra must
    // be dropped, since readFile expects packed rows.
    if (static_cast<std::size_t>(rgba.pitch) != rowBytes) {
        packed.resize(pixelBytes);
        for (int y = 0; y < rgba.h; ++y)
            std::memcpy(packed.data() + static_cast<std::size_t>(y) * rowBytes,
                        static_cast<const char*>(rgba.pixels) + static_cast<std::ptrdiff_t>(y) * rgba.pitch, rowBytes);
        pixels = packed.data();
    }
    std::array<unsigned char, kHeaderBytes> header{};
    std::memcpy(header.data(), kMagic, sizeof kMagic);
    putLittle(&header[8], static_cast<std::uint64_t>(rgba.w), 4);
    putLittle(&header[12], static_cast<std::uint64_t>(rgba.h), 4);
    putLittle(&header[16], contentHash, 8);
    // Hashes the packed pixels, the same bytes readFile hashes after loading.
    putLittle(&header[24], hashBytes(pixels, pixelBytes), 8);
    // Written beside its place and moved in whole: a run that reads it never finds half a file.
    const std::filesystem::path part =
        file.string() + ".part" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        // The thread's hash in the name keeps two threads writing the same picture apart. The
        // block ends the stream's life before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.data()), kHeaderBytes);
        out.write(pixels, static_cast<std::streamsize>(pixelBytes));
        // A failed open also ends up here, as writes to a failed stream do nothing. The stream is
        // closed before the removal because some platforms refuse to delete an open file.
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            problem = "picture cache file " + file.string() + " cannot be written";
            return false;
        }
    }
    // Replaces a file already kept under this name.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        problem = "picture cache file " + file.string() + " cannot be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

} // namespace orvo
