#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdint>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#include <cstring>
#endif

#include "engine/core/Debug.h"

namespace orvo {
namespace {

// The bytes of one fallback face, read once per run and shared by every cache (the faces stream
// from them for as long as they are open, so they are never freed).
struct FaceFile {
    enum class State { Unasked, Loading, Loaded, Failed };
    std::string name;
    State state = State::Unasked;
    std::vector<char> bytes;
};

FaceFile& faceFile(const std::string& name) {
    static std::map<std::string, FaceFile> files;
    FaceFile& file = files[name];
    file.name = name;
    return file;
}

void fail(FaceFile& file, const std::string& why) {
    file.state = FaceFile::State::Failed;
    Debug::logError("font " + file.name + ": " + why + "; its characters are drawn without it");
}

void readFile(FaceFile& file) {
    std::size_t size = 0;
    void* data = SDL_LoadFile(file.name.c_str(), &size);
    if (!data) return fail(file, std::string("cannot be read: ") + SDL_GetError());
    file.bytes.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
    SDL_free(data);
    file.state = FaceFile::State::Loaded;
}

#ifdef __EMSCRIPTEN__
// In the browser the fallback faces lie beside the page: fetched, never waited for.
void onFetched(emscripten_fetch_t* fetch) {
    auto* file = static_cast<FaceFile*>(fetch->userData);
    if (fetch->status == 200 && fetch->numBytes > 0) {
        file->bytes.assign(fetch->data, fetch->data + fetch->numBytes);
        file->state = FaceFile::State::Loaded;
    } else {
        fail(*file, "fetching it beside the page failed (HTTP " + std::to_string(fetch->status) + ")");
    }
    emscripten_fetch_close(fetch);
}

void fetchBesidePage(FaceFile& file) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = &file;
    attr.onsuccess = &onFetched;
    attr.onerror = &onFetched;
    file.state = FaceFile::State::Loading;
    if (!emscripten_fetch(&attr, file.name.c_str())) fail(file, "the browser could not start a fetch");
}
#endif

// A path is read at once; in the browser a name relative to the page is fetched from beside it.
void startLoading(FaceFile& file) {
#ifdef __EMSCRIPTEN__
    if (file.name.empty() || file.name.front() != '/') return fetchBesidePage(file);
#endif
    readFile(file);
}

FaceFile& askedFor(const std::string& name) {
    FaceFile& file = faceFile(name);
    if (file.state == FaceFile::State::Unasked) startLoading(file);
    return file;
}

// The next character of UTF-8 text, or U+FFFD for a broken sequence (one byte is skipped).
std::uint32_t nextCharacter(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    std::uint32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

constexpr int kProbeSize = 16;

} // namespace

const char* FontCache::regularPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
const char* FontCache::boldPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

#ifdef __EMSCRIPTEN__
FontCache::FontCache()
    : FontCache({regularPath(), boldPath()}, {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {}
#else
FontCache::FontCache() : FontCache({regularPath(), boldPath()}, {}) {}
#endif

FontCache::FontCache(FontFaces own, FontFaces fallback) : own_(std::move(own)), fallback_(std::move(fallback)) {
    if (!TTF_WasInit() && TTF_Init() != 0) Debug::logError(std::string("fonts cannot start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    closeAll(fonts_);
    closeAll(fallbackFonts_);
}

void FontCache::closeAll(Opened& fonts) {
    for (auto& [key, f] : fonts)
        if (f) TTF_CloseFont(f);
    fonts.clear();
}

void FontCache::trim() {
    constexpr std::size_t kMostFonts = 128;
    if (fonts_.size() + fallbackFonts_.size() <= kMostFonts) return;
    closeAll(fonts_);
    closeAll(fallbackFonts_);
}

TTF_Font* FontCache::font(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? own_.bold.c_str() : own_.regular.c_str(), pixelSize);
    if (!f && bold) f = TTF_OpenFont(own_.regular.c_str(), pixelSize);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);  // even stems at small sizes
    if (!f && !reported_) {
        reported_ = true;
        Debug::logError("font " + own_.regular + " cannot be opened: " + TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

TTF_Font* FontCache::font(bool bold, int pixelSize, std::string_view text) {
    TTF_Font* own = font(bold, pixelSize);
    if (!lacksGlyph(text)) return own;
    TTF_Font* fallback = fallbackFont(bold, pixelSize);
    return fallback ? fallback : own;
}

bool FontCache::ready(std::string_view text) {
    if (!lacksGlyph(text)) return true;
    const FaceFile& regular = askedFor(fallback_.regular);
    const FaceFile& bold = askedFor(fallback_.bold);
    return regular.state != FaceFile::State::Loading && bold.state != FaceFile::State::Loading;
}

bool FontCache::lacksGlyph(std::string_view text) {
    if (fallback_.regular.empty()) return false;
    TTF_Font* probe = nullptr;
    for (std::size_t i = 0; i < text.size();) {
        // Every face the game ships has the whole of ASCII.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::uint32_t c = nextCharacter(text, i);
        if (!probe && !(probe = font(false, kProbeSize))) return false;
        if (!TTF_GlyphIsProvided32(probe, c)) return true;
    }
    return false;
}

TTF_Font* FontCache::fallbackFont(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fallbackFonts_.find(key); it != fallbackFonts_.end()) return it->second;
    FaceFile& file = askedFor(bold ? fallback_.bold : fallback_.regular);
    if (file.state == FaceFile::State::Loading) return nullptr;  // not kept: asked again when it is in
    TTF_Font* f = nullptr;
    if (file.state == FaceFile::State::Loaded) {
        f = TTF_OpenFontRW(SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size())), 1, pixelSize);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        else fail(file, std::string("is not a font: ") + TTF_GetError());
    }
    if (!f && bold) f = fallbackFont(false, pixelSize);
    fallbackFonts_[key] = f;
    return f;
}

} // namespace orvo
