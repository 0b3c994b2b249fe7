#include "engine/resources/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Debug.h"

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
    natural_ = toRgba(IMG_Load(file_.string().c_str()));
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
