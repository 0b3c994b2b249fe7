// What the renderer really draws: the capitals of a small text measured in the pixels of a software
// frame, on a phone held sideways and on full HD.
#include <gtest/gtest.h>
#include <SDL.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Readability.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;
using orvo::test::UiScene;

namespace {

// Rows of the frame holding a bright pixel: the drawn height of white words on black.
int brightRows(SDL_Surface* s) {
    int first = -1, last = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] > 128 && p[1] > 128 && p[2] > 128) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    SDL_UnlockSurface(s);
    return first < 0 ? 0 : last - first + 1;
}

// The capitals "HEH" at 24 units, drawn on a screen of the given size.
int drawnCapitals(int w, int h) {
    UiScene ui;
    ui.scene.createObject("camera").addComponent<Camera>().backgroundColor = Color::rgba(0, 0, 0);
    Text& t = UiScene::box(ui.canvas, "log", 200.f, 500.f, 600.f, 80.f).addComponent<Text>();
    t.text = "HEH";
    t.fontSize = 24;
    t.color = Color::rgba(255, 255, 255);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    int rows = 0;
    {
        SdlRenderer drawer(sdl);
        drawer.render(ui.scene);
        SDL_RenderPresent(sdl);
        rows = brightRows(target);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    return rows;
}

TEST(ReadableDrawing, APhoneDrawsSmallCapitalsAtLeastTwelvePixelsTallAndFullHdAsDesigned) {
    // 844x390 shows a unit at 0.36 pixels: 24 units would be capitals of 6 pixels.
    EXPECT_GE(drawnCapitals(844, 390), static_cast<int>(Readability::kMinCapHeight));
    EXPECT_LE(drawnCapitals(844, 390), 14);  // grown to the least readable size, not beyond
    // Full HD keeps the designed 24 pixels, whose capitals are the face's 0.729 of them.
    EXPECT_NEAR(drawnCapitals(1920, 1080), 24.f * Readability::kCapHeightPerEm, 1.f);
}

} // namespace
