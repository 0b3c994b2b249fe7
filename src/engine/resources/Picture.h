#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>

struct SDL_Surface;

namespace orvo {

// A picture resource. Pixels are loaded on first use, as RGBA32; an SVG picture can also be
// rasterised at a requested size so it stays sharp when drawn large.
class Picture {
public:
    Picture(std::string name, std::filesystem::path file);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    bool isSvg() const { return svg_; }

    // Natural size in pixels; 0 when the file cannot be read.
    int width() const;
    int height() const;

    // The picture at its natural size; nullptr (and one logged error) when the file cannot be read.
    SDL_Surface* surface() const;
    // The picture for drawing at w x h. SVG is rasterised to fit inside w x h, keeping its aspect
    // (the last few sizes are kept); other pictures return their natural surface and are scaled by
    // whoever draws them.
    SDL_Surface* surfaceAt(int w, int h) const;

private:
    void load() const;
    SDL_Surface* rasterise(int w, int h) const;

    std::string name_;
    std::filesystem::path file_;
    bool svg_ = false;
    mutable bool tried_ = false;
    mutable SDL_Surface* natural_ = nullptr;
    mutable std::map<std::pair<int, int>, SDL_Surface*> sized_;
    mutable std::pair<int, int> lastSize_{0, 0};
};

} // namespace orvo
