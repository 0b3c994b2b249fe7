#include "engine/resources/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/resources/FileBytes.h"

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

// Why these bytes are not a PNG this game can draw; empty when they are.
std::string pngProblem(std::string_view bytes) {
    static constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR")
        return "at byte 0: not a PNG picture";
    const std::uint32_t w = be32(bytes, 16), h = be32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide)
        return "at byte 16: a PNG of " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
               std::to_string(kMaxPngSide) + " a side are drawn";
    return {};
}

// The pixels of an SVG length such as "64", "64px" or "2in"; 0 when it is not a length.
double svgLength(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const double n = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !(n > 0.0)) return 0.0;
    const std::string_view unit = std::string_view(end);
    if (unit.rfind("in", 0) == 0) return n * 96.0;
    if (unit.rfind("cm", 0) == 0) return n * 96.0 / 2.54;
    if (unit.rfind("mm", 0) == 0) return n * 96.0 / 25.4;
    if (unit.rfind("pt", 0) == 0) return n * 96.0 / 72.0;
    if (unit.rfind("pc", 0) == 0) return n * 16.0;
    return n;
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
// Its natural size (width and height, else the view box) must stay within what is ever drawn, as
// the rasteriser allocates the whole of it.
std::string svgProblem(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 4096);
    const auto tag = head.find("<svg");
    if (tag == std::string_view::npos || head.find_first_not_of(" \t\r\n\xef\xbb\xbf") != head.find('<'))
        return "at byte 0: not an SVG picture";
    const auto tagEnd = bytes.find('>', tag);
    const std::string_view svgTag = bytes.substr(tag, tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd - tag);
    double w = svgLength(attribute(svgTag, "width")), h = svgLength(attribute(svgTag, "height"));
    if (w == 0.0 || h == 0.0) {
        double box[4] = {0, 0, 0, 0};
        const std::string view(attribute(svgTag, "viewBox"));
        if (std::sscanf(view.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &box[0], &box[1], &box[2], &box[3]) == 4) {
            if (w == 0.0) w = box[2];
            if (h == 0.0) h = box[3];
        }
    }
    if (!(w <= kMaxPngSide) || !(h <= kMaxPngSide))
        return "at byte " + std::to_string(tag) + ": an SVG of " + std::to_string(static_cast<long long>(std::min(w, 1e15))) +
               "x" + std::to_string(static_cast<long long>(std::min(h, 1e15))) + " pixels; at most " +
               std::to_string(kMaxPngSide) + " a side are drawn";
    return {};
}

} // namespace

Picture::Picture(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)), svg_(file_.extension() == ".svg") {}

Picture::~Picture() {
    for (auto& [size, s] : sized_) SDL_FreeSurface(s);
    SDL_FreeSurface(natural_);
}

void Picture::load() const {
    if (tried_) return;
    tried_ = true;
    // Each format goes to its own loader, chosen by the name and confirmed by the bytes: SDL_image's
    // sniffing would hand a file to whichever of its readers claims the header.
    std::string bytes, problem;
    if (!readFileBytes(file_, kMaxPictureBytes, bytes, problem)) {
        Debug::logError("picture '" + name_ + "' cannot be read: " + problem);
        return;
    }
    const bool png = file_.extension() == ".png";
    if (!svg_ && !png) problem = "only .svg and .png pictures are read";
    else problem = svg_ ? svgProblem(bytes) : pngProblem(bytes);
    if (!problem.empty()) {
        Debug::logError("picture '" + name_ + "' cannot be read from " + file_.string() + ": " + problem);
        return;
    }
    SDL_RWops* src = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    natural_ = src ? toRgba(svg_ ? IMG_LoadSVG_RW(src) : IMG_LoadPNG_RW(src)) : nullptr;
    if (src) SDL_RWclose(src);
    if (!natural_) Debug::logError("picture '" + name_ + "' cannot be read from " + file_.string() + ": " + IMG_GetError());
}

int Picture::width() const {
    load();
    return natural_ ? natural_->w : 0;
}

int Picture::height() const {
    load();
    return natural_ ? natural_->h : 0;
}

SDL_Surface* Picture::surface() const {
    load();
    return natural_;
}

SDL_Surface* Picture::surfaceAt(int w, int h) const {
    if (!svg_ || w <= 0 || h <= 0) return surface();
    const std::pair<int, int> key{w, h};
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    SDL_Surface* s = rasterise(w, h);
    if (!s) return surface();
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

SDL_Surface* Picture::rasterise(int w, int h) const {
    // Only a file that passed the checks of load() reaches the SVG rasteriser.
    if (!surface()) return nullptr;
    SDL_RWops* src = SDL_RWFromFile(file_.string().c_str(), "rb");
    if (!src) {
        Debug::logError("picture '" + name_ + "' cannot be opened: " + SDL_GetError());
        return nullptr;
    }
    SDL_Surface* s = toRgba(IMG_LoadSizedSVG_RW(src, w, h));
    SDL_RWclose(src);
    if (!s) Debug::logError("picture '" + name_ + "' cannot be drawn at the requested size: " + IMG_GetError());
    return s;
}

} // namespace orvo
