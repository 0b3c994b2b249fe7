#include "engine/resources/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/resources/FileBytes.h"
#include "engine/resources/PictureDiskCache.h"

namespace orvo {
namespace {

constexpr std::size_t kKeptSizes = 4;

SDL_Surface* toRgba(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

constexpr std::size_t kMaxPictureBytes = 32u << 20;
constexpr std::uint32_t kMaxPngSide = 8192;  // pixels a side, for either format

std::uint32_t be32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Why these bytes are not a PNG this game can draw, empty when they are; its size from the header.
std::string pngProblem(std::string_view bytes, int& width, int& height) {
    static constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR")
        return "at byte 0: not a PNG picture";
    const std::uint32_t w = be32(bytes, 16), h = be32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide)
        return "at byte 16: a PNG of " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
               std::to_string(kMaxPngSide) + " a side are drawn";
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return {};
}

// The pixels of an SVG length such as "64", "64px" or "2in"; 0 when it is not an absolute length
// (a percentage or a font-relative one leaves the size to the view box).
float svgLength(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const float n = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !(n > 0.f)) return 0.f;
    std::string_view unit = std::string_view(end);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t')) unit.remove_suffix(1);
    if (unit.empty() || unit == "px") return n;
    if (unit == "in") return n * 96.f;
    if (unit == "cm") return n * 96.f / 2.54f;
    if (unit == "mm") return n * 96.f / 25.4f;
    if (unit == "pt") return n * 96.f / 72.f;
    if (unit == "pc") return n * 16.f;
    return 0.f;
}

// The value of attribute `name` in the tag text, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' || tag[at - 1] == '\r');
        std::size_t q = at + name.size();
        while (q < tag.size() && tag[q] == ' ') ++q;
        if (!starts || q >= tag.size() || tag[q] != '=') continue;
        ++q;
        while (q < tag.size() && tag[q] == ' ') ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
        const auto close = tag.find(tag[q], q + 1);
        if (close == std::string_view::npos) return {};
        return tag.substr(q + 1, close - q - 1);
    }
    return {};
}

// An SVG is XML whose first element is <svg>; a declaration, comments and a doctype may come first.
// Its natural size is its width and height, else its view box's, rounded up as the rasteriser does;
// it must stay within what is ever drawn, as the rasteriser allocates the whole of it.
std::string svgProblem(std::string_view bytes, int& width, int& height) {
    const std::string_view head = bytes.substr(0, 4096);
    const auto tag = head.find("<svg");
    if (tag == std::string_view::npos || head.find_first_not_of(" \t\r\n\xef\xbb\xbf") != head.find('<'))
        return "at byte 0: not an SVG picture";
    const auto tagEnd = bytes.find('>', tag);
    const std::string_view svgTag = bytes.substr(tag, tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd - tag);
    float w = svgLength(attribute(svgTag, "width")), h = svgLength(attribute(svgTag, "height"));
    if (w == 0.f || h == 0.f) {
        float box[4] = {0, 0, 0, 0};
        const std::string view(attribute(svgTag, "viewBox"));
        if (std::sscanf(view.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &box[0], &box[1], &box[2], &box[3]) == 4) {
            if (w == 0.f) w = box[2];
            if (h == 0.f) h = box[3];
        }
    }
    if (!(w <= kMaxPngSide) || !(h <= kMaxPngSide))
        return "at byte " + std::to_string(tag) + ": an SVG of " + std::to_string(static_cast<long long>(std::min(w, 1e15f))) +
               "x" + std::to_string(static_cast<long long>(std::min(h, 1e15f))) + " pixels; at most " +
               std::to_string(kMaxPngSide) + " a side are drawn";
    if (!(w > 0.f) || !(h > 0.f))
        return "at byte " + std::to_string(tag) + ": an SVG needs a width and a height or a view box of positive size";
    width = static_cast<int>(std::ceil(w));
    height = static_cast<int>(std::ceil(h));
    return {};
}

// The file's bytes once they are a picture this game draws; false with what went wrong otherwise,
// worded to follow the picture's name.
bool readPicture(const std::filesystem::path& file, bool svg, std::string& bytes, int& width, int& height,
                 std::string& problem) {
    if (!readFileBytes(file, kMaxPictureBytes, bytes, problem)) {
        problem = "cannot be read: " + problem;
        return false;
    }
    const bool png = file.extension() == ".png";
    if (!svg && !png) problem = "only .svg and .png pictures are read";
    else problem = svg ? svgProblem(bytes, width, height) : pngProblem(bytes, width, height);
    if (problem.empty()) return true;
    problem = "cannot be read from " + file.string() + ": " + problem;
    return false;
}

} // namespace

Picture::Picture(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)), svg_(file_.extension() == ".svg") {}

Picture::~Picture() {
    for (auto& [size, s] : sized_) SDL_FreeSurface(s);
    if (natural_) SDL_FreeSurface(natural_);  // a picture never read calls no SDL
}

void Picture::inspect() const {
    if (inspected_) return;
    inspected_ = true;
    // Each format goes to its own reader, chosen by the name and confirmed by the bytes: SDL_image's
    // sniffing would hand a file to whichever of its readers claims the header.
    std::string bytes, problem;
    if (!readPicture(file_, svg_, bytes, width_, height_, problem)) {
        Debug::logError("picture '" + name_ + "' " + problem);
        width_ = height_ = 0;
        return;
    }
    readable_ = true;
    contentHash_ = hashBytes(bytes.data(), bytes.size());
}

void Picture::decode() const {
    inspect();
    if (decoded_ || !readable_) return;
    decoded_ = true;
    std::string bytes, problem;
    int w = 0, h = 0;
    if (!readPicture(file_, svg_, bytes, w, h, problem)) {
        Debug::logError("picture '" + name_ + "' " + problem);
        return;
    }
    SDL_RWops* src = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    natural_ = src ? toRgba(svg_ ? IMG_LoadSVG_RW(src) : IMG_LoadPNG_RW(src)) : nullptr;
    if (src) SDL_RWclose(src);
    if (!natural_) Debug::logError("picture '" + name_ + "' cannot be read from " + file_.string() + ": " + IMG_GetError());
}

int Picture::width() const {
    inspect();
    return width_;
}

int Picture::height() const {
    inspect();
    return height_;
}

std::uint64_t Picture::contentHash() const {
    inspect();
    return contentHash_;
}

SDL_Surface* Picture::surface() const {
    decode();
    return natural_;
}

SDL_Surface* Picture::surfaceAt(int w, int h) const {
    if (!svg_ || w <= 0 || h <= 0) return surface();
    const std::pair<int, int> key{w, h};
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    inspect();
    if (!readable_) return nullptr;
    std::string problem;
    SDL_Surface* s = rasterised(w, h, problem);
    if (!s) {
        Debug::logError("picture '" + name_ + "' " + problem);
        return surface();
    }
    // Keep a handful of sizes: a picture is drawn at one or two sizes at a time.
    if (sized_.size() >= kKeptSizes) {
        auto victim = sized_.begin();
        if (victim->first == lastSize_) ++victim;
        SDL_FreeSurface(victim->second);
        sized_.erase(victim);
    }
    sized_[key] = s;
    lastSize_ = key;
    return s;
}

SDL_Surface* Picture::rasterised(int w, int h, std::string& problem) const {
    if (!svg_ || w <= 0 || h <= 0 || w > static_cast<int>(kMaxPngSide) || h > static_cast<int>(kMaxPngSide)) {
        problem = "cannot be drawn at " + std::to_string(w) + "x" + std::to_string(h) + " from " + file_.string() +
                  ": only an SVG is rasterised, at 1 to " + std::to_string(kMaxPngSide) + " pixels a side";
        return nullptr;
    }
    // The file is read and checked again: only bytes that passed the checks reach the rasteriser.
    std::string bytes;
    int naturalW = 0, naturalH = 0;
    if (!readPicture(file_, svg_, bytes, naturalW, naturalH, problem)) return nullptr;
    SDL_RWops* src = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = src ? toRgba(IMG_LoadSizedSVG_RW(src, w, h)) : nullptr;
    if (src) SDL_RWclose(src);
    if (!s)
        problem = "cannot be drawn at " + std::to_string(w) + "x" + std::to_string(h) + " from " + file_.string() + ": " +
                  IMG_GetError();
    return s;
}

} // namespace orvo
