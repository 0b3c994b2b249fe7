#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

struct SDL_Surface;

namespace orvo {

// A picture resource, RGBA32 when decoded. Its size comes from the file's header, so asking for it
// decodes nothing; an SVG picture is rasterised at the size it is drawn, so it stays sharp and is
// rasterised once for that size.
class Picture {
public:
    Picture(std::string name, std::filesystem::path file);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    bool isSvg() const { return svg_; }

    // Natural size in pixels, from the header; 0 when the file cannot be read (reported once).
    int width() const;
    int height() const;
    // A hash of the file's bytes as read for the header; pictures made from it are kept under it.
    std::uint64_t contentHash() const;

    // The picture at its natural size, decoded on first use and kept; nullptr (and one logged
    // error) when the file cannot be read.
    SDL_Surface* surface() const;
    // The picture for drawing at w x h. SVG is rasterised to fit inside w x h, keeping its aspect
    // (the last few sizes are kept); other pictures return their natural surface and are scaled by
    // whoever draws them.
    SDL_Surface* surfaceAt(int w, int h) const;

    // The SVG rasterised to fit inside w x h, keeping its aspect, as a new surface the caller frees;
    // nullptr with the reason in `problem`. Keeps nothing and logs nothing, so once the header has
    // been read (width()) it may run on any thread.
    SDL_Surface* rasterised(int w, int h, std::string& problem) const;

private:
    // Reads and checks the header once.
    void inspect() const;
    void decode() const;

    std::string name_;
    std::filesystem::path file_;
    bool svg_ = false;
    mutable bool inspected_ = false;
    mutable bool readable_ = false;
    mutable int width_ = 0, height_ = 0;
    mutable std::uint64_t contentHash_ = 0;
    mutable bool decoded_ = false;
    mutable SDL_Surface* natural_ = nullptr;
    mutable std::map<std::pair<int, int>, SDL_Surface*> sized_;
    mutable std::pair<int, int> lastSize_{0, 0};
};

} // namespace orvo
