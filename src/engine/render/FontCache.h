#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace orvo {

// A regular and a bold face: files, or in the browser also names relative to the page (fetched
// from beside it).
struct FontFaces {
    std::string regular, bold;
};

// The game's fonts (DejaVu Sans, regular and bold) opened at pixel sizes on demand. A text with a
// character its own faces lack is drawn with the fallback faces, read the first time one is needed
// (the page ships faces cut down to the game's glyphs and keeps the full ones beside it).
class FontCache {
public:
    FontCache();
    // A fallback with empty names is none.
    FontCache(FontFaces own, FontFaces fallback);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // Null when the font file cannot be opened (reported once).
    TTF_Font* font(bool bold, int pixelSize);
    // The face that draws `text`: the own one, or the fallback's when the own lacks a character of it.
    TTF_Font* font(bool bold, int pixelSize, std::string_view text);
    // False while `text` waits for the fallback faces to arrive; it is drawn once they are in.
    bool ready(std::string_view text);

    // Between frames: closes every font when animated sizes have opened too many.
    void trim();

    static const char* regularPath();
    static const char* boldPath();

private:
    using Opened = std::map<std::pair<bool, int>, TTF_Font*>;
    bool lacksGlyph(std::string_view text);
    TTF_Font* fallbackFont(bool bold, int pixelSize);
    static void closeAll(Opened& fonts);

    FontFaces own_, fallback_;
    Opened fonts_, fallbackFonts_;
    bool reported_ = false;
};

} // namespace orvo
