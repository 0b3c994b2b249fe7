// Where a picture blends: what is found in its pixels when it is made, and how a copy of it is
// drawn from that, by SDL's software renderer and (where the machine has one) an accelerated one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelOps.h"
#include "engine/render/PixelProbe.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestSupport.h"

using namespace orvo;
using orvo::test::Rgb;
using orvo::test::UiScene;

namespace {

constexpr int kW = 640, kH = 360;  // the screen is a third of the reference: 3 units a pixel
const Rgb kBackground{16, 32, 48};
const Rgb kGold{224, 160, 16};

// An RGBA32 picture of w x h whose pixel (x, y) has the alpha alphaAt(x, y), gold everywhere.
SDL_Surface* picture(int w, int h, const std::function<int(int, int)>& alphaAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            row[x] = SDL_MapRGBA(s->format, kGold.r, kGold.g, kGold.b, static_cast<Uint8>(alphaAt(x, y)));
        }
    return s;
}

int solid(int, int) { return 255; }
// One transparent pixel in a 200 x 100 picture.
int pinhole(int x, int y) { return x == 100 && y == 50 ? 0 : 255; }
// 200 x 200: a transparent margin of 20, a half-transparent ring of 20 within it, an opaque 120 x 120 middle.
int framed(int x, int y) {
    const int edge = std::min(std::min(x, y), std::min(199 - x, 199 - y));
    return edge < 20 ? 0 : edge < 40 ? 128 : 255;
}
int clear(int, int) { return 0; }

bool same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(Coverage, FindsWhereAPictureIsTransparentAndItsLargestOpaqueRectangle) {
    struct Case {
        const char* name;
        int w, h;
        int (*alpha)(int, int);
        SDL_Rect visible;
        int coreArea;
        bool opaque;
    };
    const Case cases[] = {
        {"all opaque", 100, 60, solid, {0, 0, 100, 60}, 6000, true},
        {"one transparent pixel", 200, 100, pinhole, {0, 0, 200, 100}, 10000, false},
        {"margin, ring, opaque middle", 200, 200, framed, {20, 20, 160, 160}, 14400, false},
        {"all transparent", 40, 40, clear, {0, 0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = picture(c.w, c.h, c.alpha);
        const Coverage got = coverageOf(s);
        EXPECT_TRUE(same(got.visible, c.visible) || (c.visible.w == 0 && got.visible.w == 0)) << c.name;
        EXPECT_EQ(got.core.w * got.core.h, c.coreArea) << c.name;
        EXPECT_EQ(got.opaque(), c.opaque) << c.name;
        // Every pixel of the core is opaque, and the core lies within what shows.
        for (int y = got.core.y; y < got.core.y + got.core.h; ++y)
            for (int x = got.core.x; x < got.core.x + got.core.w; ++x) ASSERT_EQ(c.alpha(x, y), 255) << c.name;
        if (got.core.w > 0) {
            EXPECT_GE(got.core.x, got.visible.x) << c.name;
            EXPECT_LE(got.core.x + got.core.w, got.visible.x + got.visible.w) << c.name;
        }
        SDL_FreeSurface(s);
    }
    SDL_Surface* middle = picture(200, 200, framed);
    EXPECT_TRUE(same(coverageOf(middle).core, SDL_Rect{40, 40, 120, 120}));
    SDL_FreeSurface(middle);
}

// Each renderer under test: made on demand, or a reason it is not here.
struct Target {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    bool videoStarted = false;
    std::string missing;

    static std::unique_ptr<Target> make(bool accelerated) {
        auto t = std::make_unique<Target>();
        if (!accelerated) {
            t->surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
            t->sdl = SDL_CreateSoftwareRenderer(t->surface);
            return t;
        }
#if defined(__SANITIZE_ADDRESS__)
        t->missing = "not with the address sanitizer";  // the GL drivers keep allocations past shutdown
        return t;
#endif
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            t->missing = std::string("no offscreen video: ") + SDL_GetError();
            return t;
        }
        t->videoStarted = true;
        t->window = SDL_CreateWindow("orvo-test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (t->window) t->sdl = SDL_CreateRenderer(t->window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (!t->sdl || SDL_GetRendererInfo(t->sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
            t->missing = "no accelerated renderer here";
        return t;
    }
    ~Target() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    Rgb at(int x, int y) const {
        Uint8 p[4] = {0, 0, 0, 0};
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, p, 4);
        return {p[0], p[1], p[2]};
    }
};

class OpaqueDrawing : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        target = Target::make(GetParam());
        if (!target->missing.empty()) GTEST_SKIP() << target->missing;
        oldRoot = Resources::root();
        dir = test::newTempFolder("orvo-opaque");
        std::filesystem::create_directories(dir / "probe");
        save("solid", picture(100, 60, solid));
        save("pinhole", picture(200, 100, pinhole));
        save("framed", picture(200, 200, framed));
        Resources::setRoot(dir);
        GameObject& cam = ui.scene.createObject("camera");
        cam.addComponent<Camera>().backgroundColor = Color::rgba(kBackground.r, kBackground.g, kBackground.b);
        drawer = std::make_unique<SdlRenderer>(target->sdl);
    }
    void TearDown() override {
        drawer.reset();
        if (!dir.empty()) {
            Resources::setRoot(oldRoot);
            Resources::clearCache();
            std::filesystem::remove_all(dir);
        }
        target.reset();
    }
    void save(const std::string& name, SDL_Surface* s) {
        ASSERT_EQ(IMG_SavePNG(s, (dir / "probe" / (name + ".png")).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    // The pixels a frame blends and overwrites beyond the background's fill.
    SdlRenderer::DrawnPixels draw() {
        SdlRenderer::DrawnPixels d{};
        for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from what the first made
            drawer->render(ui.scene);
            d = drawer->drawnPixels();
            if (frame == 0) SDL_RenderPresent(target->sdl);
        }
        d.overwritten -= static_cast<std::int64_t>(kW) * kH;
        return d;
    }

    std::unique_ptr<Target> target;
    UiScene ui;
    std::filesystem::path oldRoot, dir;
    std::unique_ptr<SdlRenderer> drawer;
};

// The picture's pixel (px, py) drawn with its top-left at screen pixel (30, 20).
constexpr int kLeft = 30, kTop = 20;

TEST_P(OpaqueDrawing, APictureBlendsOnlyWhereItLetsTheBackgroundShowThrough) {
    struct Probe {
        int px, py;
        Rgb want;
    };
    const Rgb tintedRed{224, 0, 0};
    // Half of gold over the background, as alpha 128 rounds.
    const Rgb halfGold{(kGold.r * 128 + kBackground.r * 127 + 127) / 255, (kGold.g * 128 + kBackground.g * 127 + 127) / 255,
                       (kGold.b * 128 + kBackground.b * 127 + 127) / 255};
    struct Case {
        const char* name;
        const char* picture;
        int w, h;
        Color tint;
        std::int64_t blended, overwritten;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"an opaque picture overwrites", "solid", 100, 60, Color::rgba(255, 255, 255), 0, 6000, {{0, 0, kGold}, {99, 59, kGold}}},
        {"tinted at full alpha it still overwrites", "solid", 100, 60, Color::rgba(255, 0, 0), 0, 6000, {{50, 30, tintedRed}}},
        {"faded it blends", "solid", 100, 60, Color::rgba(255, 255, 255, 128), 6000, 0, {{50, 30, halfGold}}},
        // The largest opaque rectangle (half of it) overwrites; the other half blends.
        {"one transparent pixel blends around it", "pinhole", 200, 100, Color::rgba(255, 255, 255), 10000, 10000,
         {{100, 50, kBackground}, {99, 50, kGold}, {101, 50, kGold}, {100, 49, kGold}, {100, 51, kGold}}},
        // The margin is left out, the ring blends, the middle overwrites.
        {"a ring blends, its margin is left out", "framed", 200, 200, Color::rgba(255, 255, 255), 160 * 160 - 120 * 120,
         120 * 120, {{10, 100, kBackground}, {30, 100, halfGold}, {100, 30, halfGold}, {100, 100, kGold}, {159, 159, kGold}}},
    };
    for (const Case& c : cases) {
        // Three reference units a pixel; y up from the bottom of the reference.
        Image& image = UiScene::image(ui.canvas, c.name, kLeft * 3.f, 1080.f - (kTop + c.h) * 3.f, c.w * 3.f, c.h * 3.f, c.tint);
        image.sprite = std::string("probe/") + c.picture;
        const SdlRenderer::DrawnPixels d = draw();
        EXPECT_EQ(d.blended, c.blended) << c.name;
        EXPECT_EQ(d.overwritten, c.overwritten) << c.name;
        for (const Probe& p : c.probes) {
            const Rgb got = target->at(kLeft + p.px, kTop + p.py);
            // GL rounds the half blend its own way: one step either side.
            EXPECT_NEAR(got.r, p.want.r, 1) << c.name << " at " << p.px << "," << p.py;
            EXPECT_NEAR(got.g, p.want.g, 1) << c.name << " at " << p.px << "," << p.py;
            EXPECT_NEAR(got.b, p.want.b, 1) << c.name << " at " << p.px << "," << p.py;
        }
        image.gameObject().setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, OpaqueDrawing, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Accelerated" : "Software"; });

} // namespace
