/*
 * Checks the pixel routines on small pictures built byte by byte, so that expected values can be
 * worked out by hand. Each test fills an SDL surface with picture and put, runs resampled,
 * stretchTinted or mapTinted on it, and reads the result back with one of the two at helpers.
 * resampled returns a surface the test must free, while the other two write into a vector that is
 * reused between calls.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <array>
#include <cstring>
#include <memory>

#include "engine/render/PixelOps.h"

using namespace orvo;

namespace {

using Rgba = std::array<int, 4>;

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

Surface picture(int w, int h, Rgba fill = {0, 0, 0, 0}) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows lie pitch bytes apart, which SDL may make larger than w * 4, so the row step
            // cannot be worked out from the width.
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            for (int c = 0; c < 4; ++c) p[c] = static_cast<Uint8>(fill[c]);
        }
    return s;
}
void put(SDL_Surface* s, int x, int y, Rgba v) {
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    for (int c = 0; c < 4; ++c) p[c] = static_cast<Uint8>(v[c]);
}
Rgba at(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
// The vector has no pitch: its rows follow each other at exactly w pixels, so w must be the width
// the routine was given. Copying the four bytes out gives memory order, the same R, G, B, A order
// as in the RGBA32 surfaces.
Rgba at(const std::vector<std::uint32_t>& rows, int w, int x, int y) {
    Uint8 p[4];
    std::memcpy(p, &rows[static_cast<std::size_t>(y) * w + x], 4);
    return {p[0], p[1], p[2], p[3]};
}

const std::uint8_t kWhite[4] = {255, 255, 255, 255};

TEST(PixelOps, ResamplingKeepsFlatColourAndDoesNotDarkenSeeThroughEdges) {
    const Surface flat = picture(30, 20, {10, 200, 30, 128});
    // From 30 x 20, the first size shrinks across and grows down, the second keeps both, and the
    // third grows across and shrinks down.
    for (auto [w, h] : {std::pair{7, 45}, std::pair{30, 20}, std::pair{61, 3}}) {
        Surface out(resampled(flat.get(), w, h));
        ASSERT_TRUE(out);
        ASSERT_EQ(out->w, w);
        ASSERT_EQ(out->h, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(at(out.get(), x, y), (Rgba{10, 200, 30, 128})) << w << "x" << h;
    }
    // A red square on transparent black: the shrunk edges fade out but stay red.
    Surface square = picture(40, 40);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) put(square.get(), x, y, {255, 0, 0, 255});
    // One target pixel spans 40 / 13, about 3.08, source pixels. Column 3 covers about 9.2 to 12.3
    // and so straddles the square's edge at 10, column 6 covers 18.5 to 21.5 and lies wholly
    // inside, and column 0 ends well before the square.
    Surface small(resampled(square.get(), 13, 13));
    int fading = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            const Rgba p = at(small.get(), x, y);
            // A pixel with no alpha shows no colour, so its red and green are left unchecked.
            if (p[3] == 0) continue;
            EXPECT_EQ(p[0], 255);
            EXPECT_EQ(p[1], 0);
            if (p[3] < 255) ++fading;
        }
    // Without this, a result with hard edges and no blending would pass the colour checks.
    EXPECT_GT(fading, 0);
    EXPECT_EQ(at(small.get(), 6, 6), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(small.get(), 0, 0)[3], 0);
}

TEST(PixelOps, StretchingTakesTheNearestPixelAndTints) {
    Surface two = picture(2, 1);
    put(two.get(), 0, 0, {255, 0, 0, 255});
    put(two.get(), 1, 0, {0, 0, 255, 200});
    std::vector<std::uint32_t> out;
    // Two pixels over four columns give each source pixel two columns, and the single row is
    // repeated.
    stretchTinted(two.get(), 4, 2, kWhite, out);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(at(out, 4, 0, y), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(at(out, 4, 1, y), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(at(out, 4, 2, y), (Rgba{0, 0, 255, 200}));
        EXPECT_EQ(at(out, 4, 3, y), (Rgba{0, 0, 255, 200}));
    }
    // As SDL modulates: channel times tint over 255, rounded down; wide rows go through every path.
    const Surface grey = picture(37, 1, {200, 100, 255, 255});
    // Red becomes 200 * 128 / 255 = 100.39, kept as 100; blue becomes 51 and alpha 128, while a
    // tint of 255 leaves green at 100.
    const std::uint8_t tint[4] = {128, 255, 51, 128};
    stretchTinted(grey.get(), 37, 1, tint, out);
    for (int x = 0; x < 37; ++x) ASSERT_EQ(at(out, 37, x, 0), (Rgba{200 * 128 / 255, 100, 255 * 51 / 255, 128})) << x;
}

TEST(PixelOps, MappingShowsOnlyThePartWhereTheMapPutsIt) {
    Surface quarters = picture(4, 4, {0, 255, 0, 255});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) put(quarters.get(), x, y, {255, 0, 0, 255});  // top-left red
    std::vector<std::uint32_t> out;
    // Target pixels 10.. map one to one onto the picture; the box is wider than the picture.
    mapTinted(quarters.get(), {0.f, 0.f, 4.f, 4.f}, Affine2::translate({-10.f, -20.f}), 9, 20, 6, 4, kWhite, out);
    for (int y = 0; y < 4; ++y) {
        // The transform leads from target to picture. Column 0 is target pixel 9, whose centre 9.5
        // lands at -0.5, and column 5 lands at 4.5; both fall outside 0 to 4.
        EXPECT_EQ(at(out, 6, 0, y)[3], 0);  // left of the picture
        EXPECT_EQ(at(out, 6, 1, y), y < 2 ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 255, 0, 255}));
        EXPECT_EQ(at(out, 6, 4, y), (Rgba{0, 255, 0, 255}));
        EXPECT_EQ(at(out, 6, 5, y)[3], 0);  // right of it
    }
    // Only the right half, turned half a turn about the box's centre, and tinted.
    const Affine2 turned = Affine2::translate({4.f, 4.f}) * Affine2::rotate(180.f);
    const std::uint8_t half[4] = {255, 255, 255, 128};
    // The turn sends x to 4 - x: column 0, centre 0.5, reads 3.5 inside the right half, while
    // column 2 reads 1.5 and stays clear.
    mapTinted(quarters.get(), {2.f, 0.f, 2.f, 4.f}, turned, 0, 0, 4, 4, half, out);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(out, 4, x, y)[3], x < 2 ? 128 : 0) << x << "," << y;
}

} // namespace
