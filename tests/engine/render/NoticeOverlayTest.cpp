// The engine's notices are drawn over whatever the scene shows, and go when withdrawn.
#include <gtest/gtest.h>

#include "engine/core/Notice.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelProbe.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;
using orvo::test::pixel;
using orvo::test::Rgb;

namespace {

const Rgb kRed{255, 0, 0};

// Pixels of a row band (screen rows, top down) that are neither the scene's red nor the band's dark.
int brightPixels(SDL_Surface* s, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < s->w; x += 2) {
            const Rgb p = pixel(s, x, y);
            n += p.g > 120 && p.b > 60;  // the notice's pale text; red has neither
        }
    return n;
}

TEST(NoticeOverlay, ANoticeIsReadableOnTopOfTheSceneUntilItIsWithdrawn) {
    Notice::reset();
    test::UiScene ui;
    ui.scene.createObject("camera").addComponent<Camera>();
    test::UiScene::image(ui.canvas, "cover", 0.f, 0.f, 1920.f, 1080.f, Color::rgba(255, 0, 0));

    Notice::post("test", "Progress could not be saved: the disk is full");
    SurfacePtr shown = renderSceneToSurface(ui.scene, 960, 540);
    ASSERT_TRUE(shown);
    // A dark band along the top, covering the scene, with the words in it; the scene below it.
    const Rgb band = pixel(shown.get(), 4, 4);
    EXPECT_LT(band.r, 60) << band;
    EXPECT_GT(brightPixels(shown.get(), 0, 40), 150);
    EXPECT_EQ(pixel(shown.get(), 480, 300), kRed);

    Notice::withdraw("test");
    SurfacePtr clear = renderSceneToSurface(ui.scene, 960, 540);
    ASSERT_TRUE(clear);
    EXPECT_EQ(pixel(clear.get(), 4, 4), kRed);
    EXPECT_EQ(brightPixels(clear.get(), 0, 40), 0);
}

} // namespace
