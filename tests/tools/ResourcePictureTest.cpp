// Every picture of the resource folder loads with SDL2_image, the game's loader, and draws something:
// an SVG that the rasteriser cannot read comes back blank rather than failing, so blank is a failure.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "tools/ResourceTestSupport.h"

using namespace orvo::test;

namespace {

struct Drawn {
    bool loaded = false;
    int w = 0, h = 0;
    double covered = 0; // share of pixels that are not fully transparent
};

// At most 160 px on the longer side: enough to see what is drawn, quick for hundreds of files.
Drawn draw(const ManifestEntry& e) {
    const std::string path = (resourceDir() / e.file).string();
    SDL_Surface* raw = nullptr;
    if (e.file.size() > 4 && e.file.compare(e.file.size() - 4, 4, ".svg") == 0) {
        const double w = e.details.value("width", 0.0), h = e.details.value("height", 0.0);
        const double k = 160.0 / std::max({w, h, 1.0});
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (rw) {
            raw = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(std::lround(w * k))),
                                      std::max(1, static_cast<int>(std::lround(h * k))));
            SDL_RWclose(rw);
        }
    } else {
        raw = IMG_Load(path.c_str());
    }
    Drawn d;
    if (!raw) return d;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return d;
    d.loaded = true;
    d.w = s->w;
    d.h = s->h;
    long opaque = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) opaque += row[x * 4 + 3] > 0;
    }
    SDL_UnlockSurface(s);
    d.covered = static_cast<double>(opaque) / (static_cast<double>(s->w) * s->h);
    SDL_FreeSurface(s);
    return d;
}

TEST(ResourcePicture, EveryPictureLoadsAndDrawsSomething) {
    const auto manifest = loadManifest();
    ASSERT_FALSE(manifest.empty());
    std::vector<std::string> unreadable, blank;
    for (const auto& [name, e] : manifest) {
        if (e.kind != "picture") continue;
        const Drawn d = draw(e);
        if (!d.loaded) unreadable.push_back(name + ": " + IMG_GetError());
        else if (d.covered < 0.01) blank.push_back(name);
    }
    EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);
    EXPECT_TRUE(blank.empty()) << "draw (almost) nothing: " << ::testing::PrintToString(blank);
}

TEST(ResourcePicture, BackgroundsCoverTheWholeReferenceScreen) {
    // The sceneries sit behind everything: a transparent corner would show the clear colour.
    const auto manifest = loadManifest();
    for (const char* name : {"scenery/city", "scenery/fire", "scenery/ice", "scenery/menu", "scenery/kingdom",
                             "scenery/learning", "scenery/landing"}) {
        auto it = manifest.find(name);
        ASSERT_NE(it, manifest.end()) << name;
        EXPECT_EQ(it->second.details.value("width", 0), 1920) << name;
        EXPECT_EQ(it->second.details.value("height", 0), 1080) << name;
        const Drawn d = draw(it->second);
        ASSERT_TRUE(d.loaded) << name;
        EXPECT_DOUBLE_EQ(d.covered, 1.0) << name;
    }
}

} // namespace
