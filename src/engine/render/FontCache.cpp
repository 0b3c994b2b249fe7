/*
 * Opens faces at requested pixel sizes and decides for each text which face draws it. A text goes
 * through choose, which checks its characters against the own regular face and then walks the
 * fallbacks in order, asking for their files on the way. File bytes sit in one table shared by all
 * caches, while opened handles belong to a single cache, keyed by boldness and size. In the
 * browser a fallback may still be arriving: ready then says false, and later calls pick it up.
 * Handles stay valid until trim or the destructor closes them.
 */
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
    // Loading starts only from Unasked, so Failed is final: a missing or broken file is neither
    // read nor reported again. Loading occurs only for fetched faces, as a file read finishes
    // within the call.
    enum class State { Unasked, Loading, Loaded, Failed };
    std::string name;
    State state = State::Unasked;
    std::vector<char> bytes;
};

FaceFile& faceFile(const std::string& name) {
    // Map nodes never move and none are erased, so references to an entry, and the pointer a
    // running fetch holds, stay good while other names are added.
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
    // Both outcomes arrive at this one handler, so status and size tell them apart; an empty body
    // counts as a failure.
    if (fetch->status == 200 && fetch->numBytes > 0) {
        file->bytes.assign(fetch->data, fetch->data + fetch->numBytes);
        file->state = FaceFile::State::Loaded;
    } else {
        fail(*file, "fetching it beside the page failed (HTTP " + std::to_string(fetch->status) + ")");
    }
    // Closing frees the fetched data, so it must come after the bytes are copied and the status is
    // read.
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
    // Set before the fetch starts, so that a result delivered during the call would not be
    // overwritten by Loading.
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
    // With extra 0 this is ASCII, returned as it is, or a stray continuation byte. The second test
    // catches a sequence cut off by the end of the text, before any byte past it is read.
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. For C3
    // A9 that is 3, then (3 << 6) | 0x29 = 233, U+00E9.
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

// Whether a face has a glyph does not depend on the size, so every probe shares one size and
// reuses the same opened font.
constexpr int kProbeSize = 16;

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The characters of `text` beyond ASCII, which every face the game ships has whole.
std::vector<std::uint32_t> beyondAscii(std::string_view text) {
    // Repeats are kept, so a character that occurs twice weighs twice when faces are compared.
    std::vector<std::uint32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        if (isAscii(text[i])) {
            ++i;
            continue;
        }
        characters.push_back(nextCharacter(text, i));
    }
    return characters;
}

std::size_t countLacking(TTF_Font* face, const std::vector<std::uint32_t>& characters) {
    return static_cast<std::size_t>(std::count_if(characters.begin(), characters.end(),
                                                  [face](std::uint32_t c) { return !TTF_GlyphIsProvided32(face, c); }));
}

} // namespace

const char* FontCache::regularPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
const char* FontCache::boldPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }
const char* FontCache::cjkPath() { return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"; }

#ifdef __EMSCRIPTEN__
FontCache::FontCache()
    : FontCache({regularPath(), boldPath()}, std::vector<FontFaces>{{"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"},
                                                                    {"fonts/WenQuanYiMicroHei.ttf", ""}}) {}
#else
FontCache::FontCache() : FontCache({regularPath(), boldPath()}, std::vector<FontFaces>{{cjkPath(), ""}}) {}
#endif

FontCache::FontCache(FontFaces own, FontFaces fallback)
    : FontCache(std::move(own), std::vector<FontFaces>{std::move(fallback)}) {}

FontCache::FontCache(FontFaces own, std::vector<FontFaces> fallbacks) : own_(std::move(own)) {
    for (FontFaces& faces : fallbacks)
        if (!faces.regular.empty()) fallbacks_.push_back(std::move(faces));
    // Runs parallel to fallbacks_, index for index, so it is sized only after the empty entries
    // are dropped.
    fallbackFonts_.resize(fallbacks_.size());
    if (!TTF_WasInit() && TTF_Init() != 0) Debug::logError(std::string("fonts cannot start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    closeAll(fonts_);
    for (Opened& opened : fallbackFonts_) closeAll(opened);
}

void FontCache::closeAll(Opened& fonts) {
    // Entries may be null, since failed openings are kept too; clearing them lets those sizes be
    // tried again.
    for (auto& [key, f] : fonts)
        if (f) TTF_CloseFont(f);
    fonts.clear();
}

void FontCache::trim() {
    constexpr std::size_t kMostFonts = 128;
    std::size_t open = fonts_.size();
    for (const Opened& opened : fallbackFonts_) open += opened.size();
    // All fonts go at once, at 129 entries or more, nulls included. Pointers handed out earlier
    // dangle afterwards, so none may be held across this call.
    if (open <= kMostFonts) return;
    closeAll(fonts_);
    for (Opened& opened : fallbackFonts_) closeAll(opened);
}

TTF_Font* FontCache::font(bool bold, int pixelSize) {
    // Clamped before the key is made, so sizes 0 and -5 share the entry for 1.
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
    // A null is stored as well, which saves trying the file again at each draw.
    fonts_[key] = f;
    return f;
}

TTF_Font* FontCache::font(bool bold, int pixelSize, std::string_view text) {
    const Choice choice = choose(text);
    TTF_Font* chosen = choice.level == 0 ? nullptr : levelFont(choice.level, bold, pixelSize);
    return chosen ? chosen : font(bold, pixelSize);
}

// Asking has a side effect: choose starts loading the fallbacks the text needs.
bool FontCache::ready(std::string_view text) { return !choose(text).waiting; }

FontCache::Choice FontCache::choose(std::string_view text) {
    if (fallbacks_.empty() || std::all_of(text.begin(), text.end(), isAscii)) return {0, false};
    const std::vector<std::uint32_t> characters = beyondAscii(text);
    TTF_Font* own = font(false, kProbeSize);
    if (!own) return {0, false};
    // The characters every face looked at so far lacks: a later face is read only for them.
    std::vector<std::uint32_t> lacking;
    for (std::uint32_t c : characters)
        if (!TTF_GlyphIsProvided32(own, c)) lacking.push_back(c);
    Choice best{0, false};
    // The own face sets the mark to beat. If it lacks 3 characters, a fallback lacking 3 does not
    // replace it, but one lacking 2 does.
    std::size_t bestLacks = lacking.size();
    for (std::size_t level = 1; level <= fallbacks_.size() && !lacking.empty(); ++level) {
        const FontFaces& faces = fallbacks_[level - 1];
        const bool regularLoading = askedFor(faces.regular).state == FaceFile::State::Loading;
        // Evaluated apart from the regular face, so both files are requested in the same pass
        // rather than one after the other.
        const bool boldLoading = !faces.bold.empty() && askedFor(faces.bold).state == FaceFile::State::Loading;
        // Later fallbacks are not asked for yet, as this one may make them needless; meanwhile the
        // best face so far serves.
        if (regularLoading || boldLoading) return {best.level, true};
        TTF_Font* probe = levelFont(level, false, kProbeSize);
        if (!probe) continue;
        // Counted over all the characters beyond ASCII, not just those still lacking, because a
        // single face draws the whole text.
        if (const std::size_t lacks = countLacking(probe, characters); lacks < bestLacks) {
            best.level = level;
            bestLacks = lacks;
        }
        std::erase_if(lacking, [probe](std::uint32_t c) { return TTF_GlyphIsProvided32(probe, c) != 0; });
    }
    return best;
}

TTF_Font* FontCache::levelFont(std::size_t level, bool bold, int pixelSize) {
    return level == 0 ? font(bold, pixelSize) : fallbackFont(level - 1, bold, pixelSize);
}

TTF_Font* FontCache::fallbackFont(std::size_t index, bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const FontFaces& faces = fallbacks_[index];
    Opened& opened = fallbackFonts_[index];
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = opened.find(key); it != opened.end()) return it->second;
    // Without a bold file the regular bytes are opened and styled bold, under the bold key, so the
    // plain handle keeps its own style.
    const bool embolden = bold && faces.bold.empty();
    FaceFile& file = askedFor(bold && !embolden ? faces.bold : faces.regular);
    if (file.state == FaceFile::State::Loading) return nullptr;  // not kept: asked again when it is in
    TTF_Font* f = nullptr;
    // The 1 has SDL_ttf close the stream along with the font, or when opening fails; the bytes
    // themselves stay with the shared table.
    if (file.state == FaceFile::State::Loaded) {
        // A collection (.ttc) opens at its first face.
        f = TTF_OpenFontRW(SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size())), 1, pixelSize);
        if (f) {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            if (embolden) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        } else {
            fail(file, std::string("is not a font: ") + TTF_GetError());
        }
    }
    // A bold file that failed gives way to the regular face of the same fallback, left at its
    // normal weight.
    if (!f && bold && !embolden) f = fallbackFont(index, false, pixelSize);
    opened[key] = f;
    return f;
}

} // namespace orvo
