#pragma once
#include <cstdint>
#include <vector>

#include <SDL_rect.h>

#include "engine/ui/Geometry.h"

struct SDL_Surface;

namespace orvo {

// Work on 32-bit RGBA pictures (bytes R, G, B, A in memory) for the texture cache.

// The picture resampled to w x h with a filter as wide as a source pixel or a target pixel,
// whichever is wider, on premultiplied colour so transparent pixels do not darken the edges.
// Null when the surface cannot be made.
SDL_Surface* resampled(const SDL_Surface* rgba, int w, int h);

// The picture stretched to w x h (nearest pixel) and tinted: each channel, alpha included, times
// the tint's over 255, as SDL's colour and alpha modulation do. Rows of w pixels go into out.
void stretchTinted(const SDL_Surface* rgba, int w, int h, const std::uint8_t tint[4], std::vector<std::uint32_t>& out);

// The part `within` (picture pixels) of the picture as seen through a map from target pixels to
// picture pixels, in the w x h box of target pixels whose top-left is (x, y): each pixel's centre
// takes the picture pixel it falls on (nearest), tinted as above, or nothing outside the part.
// Rows of w pixels go into out.
void mapTinted(const SDL_Surface* rgba, const Rect& within, const Affine2& pictureFromTarget, int x, int y, int w,
               int h, const std::uint8_t tint[4], std::vector<std::uint32_t>& out);

// True when every pixel's alpha is 255 (or the surface has no alpha).
bool allOpaque(const SDL_Surface* s);

// Where a picture lets what is below show through, found once when it is made: only the pixels
// inside `visible` have any alpha, and `core` (inside it) is the largest rectangle of pixels whose
// alpha is 255. Drawn at its own size, the picture need not blend outside visible ∖ core: the core
// may overwrite, and outside visible nothing changes.
struct Coverage {
    int width = 0, height = 0;  // the picture's
    SDL_Rect visible{};         // empty (w = 0) when every pixel is transparent
    SDL_Rect core{};            // empty when no pixel is opaque
    bool opaque() const;        // the core is the whole picture
};
// The coverage of a 32-bit surface (RGBA32 or any with an alpha mask; no mask is all opaque).
Coverage coverageOf(const SDL_Surface* s);

} // namespace orvo
