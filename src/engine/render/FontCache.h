#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace orvo {

// A regular and a bold face: files, or in the browser also names relative to the page (fetched
// from beside it). A face with no bold file of its own is emboldened.
struct FontFaces {
    std::string regular, bold;
};

// The game's fonts (DejaVu Sans, regular and bold) opened at pixel sizes on demand. A text with a
// character its own faces lack is drawn with the first fallback that has every character of it,
// each fallback read only when a text needs a character all the faces before it lack (the page
// ships faces cut down to the game's glyphs and keeps the full ones and a Han, kana and Hangul
// face beside it).
class FontCache {
public:
    FontCache();
    // Fallbacks with empty names are none.
    FontCache(FontFaces own, FontFaces fallback);
    FontCache(FontFaces own, std::vector<FontFaces> fallbacks);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // Null when the font file cannot be opened (reported once).
    TTF_Font* font(bool bold, int pixelSize);
    // The face that draws `text`: the own one, or else the first fallback with every character of
    // it (the one lacking the fewest when none has them all).
    TTF_Font* font(bool bold, int pixelSize, std::string_view text);
    // False while `text` waits for a fallback face to arrive; it is drawn once it is in.
    bool ready(std::string_view text);

    // Between frames: closes every font when animated sizes have opened too many.
    void trim();

    static const char* regularPath();
    static const char* boldPath();
    // Han, kana and Hangul (and Latin and Cyrillic beside them), one weight.
    static const char* cjkPath();

private:
    using Opened = std::map<std::pair<bool, int>, TTF_Font*>;
    struct Choice {
        std::size_t level;  // 0 the own faces, then the fallbacks in order
        bool waiting;
    };
    Choice choose(std::string_view text);
    TTF_Font* levelFont(std::size_t level, bool bold, int pixelSize);
    TTF_Font* fallbackFont(std::size_t level, bool bold, int pixelSize);
    static void closeAll(Opened& fonts);

    FontFaces own_;
    std::vector<FontFaces> fallbacks_;
    Opened fonts_;
    std::vector<Opened> fallbackFonts_;
    bool reported_ = false;
};

} // namespace orvo
