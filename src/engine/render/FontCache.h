#pragma once
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace orvo {

// The game's fonts (DejaVu Sans, regular and bold) opened at pixel sizes on demand.
class FontCache {
public:
    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // Null when the font file cannot be opened (reported once).
    TTF_Font* font(bool bold, int pixelSize);

    // Between frames: closes every font when animated sizes have opened too many.
    void trim();

    static const char* regularPath();
    static const char* boldPath();

private:
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    bool reported_ = false;
};

} // namespace orvo
