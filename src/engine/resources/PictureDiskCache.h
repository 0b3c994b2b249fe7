#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace orvo {

// Pictures made at a drawn size (an SVG rasterised, a PNG resampled), kept on disk from one run to
// the next, so the window's first frame reads them instead of making them again. A file is named by
// the picture's content hash and its size, and is checked whole when read: one that is not what its
// name says is removed and the picture made again. The folder is kept within a bound, the files
// used longest ago going first. Off until a folder is given (headless runs, tests, the browser).
class PictureDiskCache {
public:
    static constexpr std::uintmax_t kMostBytes = 256u << 20;

    // Where the files are kept, at most mostBytes of them; empty turns the cache off. Set before
    // pictures are made.
    static void useFolder(std::filesystem::path folder, std::uintmax_t mostBytes = kMostBytes);
    static const std::filesystem::path& folder();

    // The picture of these contents at exactly w x h, RGBA32, for the caller to free; nullptr when
    // none is kept. A bad file is removed, with why (its name and the byte) in `problem`. Safe on
    // any thread.
    static SDL_Surface* read(std::uint64_t contentHash, int w, int h, std::string& problem);
    // Keeps an RGBA32 surface for later runs; false with why in `problem`. Safe on any thread.
    static bool write(std::uint64_t contentHash, const SDL_Surface& rgba, std::string& problem);

    // The file that holds the picture of these contents at w x h.
    static std::filesystem::path fileFor(std::uint64_t contentHash, int w, int h);

    // One picture file of this cache's format, of any size up to 8192 a side (w and h 0) or of
    // exactly w x h: its pixels, RGBA32, once the file is whole and made from these contents;
    // nullptr without a problem when there is no file, with the file's name and the byte otherwise.
    static SDL_Surface* readFile(const std::filesystem::path& file, std::uint64_t contentHash, std::string& problem,
                                 int w = 0, int h = 0);
    // Writes one such file whole (beside its place, then moved in); false with why in `problem`.
    static bool writeFile(const std::filesystem::path& file, std::uint64_t contentHash, const SDL_Surface& rgba,
                          std::string& problem);
};

// A 64-bit hash of the bytes (FNV-1a over 8-byte words), for content names and pixel checks.
std::uint64_t hashBytes(const void* data, std::size_t size);

} // namespace orvo
