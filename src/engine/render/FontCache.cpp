/*
 * Opens fonts on first request and keeps them in a map by weight and pixel size, closing them in
 * trim or at destruction. The cache owns the handles, so callers must not close them.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>
#include <algorithm>

#include "engine/core/Debug.h"

namespace orvo {

const char* FontCache::regularPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
const char* FontCache::boldPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

FontCache::FontCache() {
    if (!TTF_WasInit() && TTF_Init() != 0) Debug::logError(std::string("fonts cannot start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

void FontCache::trim() {
    constexpr std::size_t kMostFonts = 128;
    if (fonts_.size() <= kMostFonts) return;
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    // Pointers handed out earlier are dead from here on, so callers fetch fonts again after a
    // trim.
    fonts_.clear();
}

TTF_Font* FontCache::font(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? boldPath() : regularPath(), pixelSize);
    if (!f && bold) f = TTF_OpenFont(regularPath(), pixelSize);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);  // even stems at small sizes
    if (!f && !reported_) {
        reported_ = true;
        Debug::logError(std::string("font ") + regularPath() + " cannot be opened: " + TTF_GetError());
    }
    // A failure is stored as null too, so the same size is not tried again until a trim empties
    // the map.
    fonts_[key] = f;
    return f;
}

} // namespace orvo
