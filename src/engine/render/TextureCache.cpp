#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

#include "engine/resources/Picture.h"
#include "engine/resources/Resources.h"

namespace orvo {
namespace {

constexpr std::int64_t kKeepFrames = 120;
constexpr int kLargest = 4096;

SDL_Texture* upload(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

template <class Map> void evict(Map& map, std::int64_t frame) {
    for (auto it = map.begin(); it != map.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

int rasterStep(int pixels) {
    if (pixels <= 16) return 16;
    const double steps = std::ceil(std::log(pixels / 16.0) / std::log(1.25) - 1e-9);
    return std::min(kLargest, static_cast<int>(std::ceil(16.0 * std::pow(1.25, steps))));
}

TextureCache::~TextureCache() {
    if (softDot_) SDL_DestroyTexture(softDot_);
    for (auto& [k, e] : pictures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

void TextureCache::nextFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    evict(pictures_, frame_);
    evict(texts_, frame_);
}

TextureCache::Entry TextureCache::picture(const std::string& name, int pixelWidth, int pixelHeight) {
    const Picture* p = Resources::picture(name);
    if (!p) return {};
    int w = 0, h = 0;
    if (p->isSvg() && pixelWidth > 0 && pixelHeight > 0) {
        // Keep the drawn aspect, stepping the longer side.
        const int longer = std::max(pixelWidth, pixelHeight);
        const double k = static_cast<double>(rasterStep(longer)) / longer;
        w = std::max(1, static_cast<int>(std::lround(pixelWidth * k)));
        h = std::max(1, static_cast<int>(std::lround(pixelHeight * k)));
    }
    const auto key = std::make_tuple(name, w, h);
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        Entry e;
        e.texture = upload(renderer_, w > 0 ? p->surfaceAt(w, h) : p->surface());
        it = pictures_.emplace(key, e).first;
    }
    it->second.width = p->width();
    it->second.height = p->height();
    it->second.lastUsed = frame_;
    return it->second;
}

SDL_Texture* TextureCache::softDot() {
    if (softDot_) return softDot_;
    constexpr int kSize = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = (x + 0.5) / kSize * 2.0 - 1.0, dy = (y + 0.5) / kSize * 2.0 - 1.0;
            const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy));
            const double a = (1.0 - d) * (1.0 - d);
            auto* row = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
            row[x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255.0)));
        }
    softDot_ = upload(renderer_, s);
    SDL_FreeSurface(s);
    return softDot_;
}

TextureCache::Entry TextureCache::text(TTF_Font* font, const std::string& s, bool bold, int pixelSize) {
    if (!font || s.empty()) return {};
    const auto key = std::make_tuple(s, bold, pixelSize);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Entry e;
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255})) {
            e.texture = upload(renderer_, surface);
            e.width = surface->w;
            e.height = surface->h;
            SDL_FreeSurface(surface);
        }
        it = texts_.emplace(key, e).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

} // namespace orvo
