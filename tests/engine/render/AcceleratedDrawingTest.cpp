// The same frames through an accelerated SDL renderer (OpenGL on an offscreen window, where the
// machine has one) and through the software renderer: the two drawing paths must agree.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestSupport.h"

using namespace orvo;
using orvo::test::UiScene;

namespace {

// The same 16:9 shape as the 1920x1080 layout, so there are no bars and each layout unit is half a
// pixel.
constexpr int kW = 960, kH = 540;

struct Rgba {
    int r, g, b;
};

// RGBA32 rows of what a renderer drew.
std::vector<Uint8> readBack(SDL_Renderer* r) {
    // Four bytes a pixel and no padding between rows: pixel (x, y) starts at byte (y * kW + x) *
    // 4.
    std::vector<Uint8> pixels(static_cast<std::size_t>(kW) * kH * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kW * 4);
    return pixels;
}

// Owns a hidden window with an accelerated renderer and a surface with a software one, both
// drawing the same scene. SetUp may skip at several points, so the handles start as null and
// TearDown releases what was made.
class AcceleratedDrawing : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The GL drivers keep allocations past shutdown, which the leak checker would report as ours.
        GTEST_SKIP() << "not with the address sanitizer";
#endif
        // SDL picks the driver when the video subsystem starts, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        videoStarted = true;
        window = SDL_CreateWindow("orvo-test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (window) accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        // A renderer that reports itself as software is skipped too: comparing software with
        // software would show nothing.
        if (!accelerated || SDL_GetRendererInfo(accelerated, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
            GTEST_SKIP() << "no accelerated renderer here";

        // Reached when no skip has returned from SetUp, so a non-empty dir also tells TearDown
        // that oldRoot was recorded.
        oldRoot = Resources::root();
        dir = test::newTempFolder("orvo-accel");
        std::filesystem::create_directories(dir / "probe");
        // The halves differ in colour, so a lost flip or turn shows up in the comparison.
        std::ofstream(dir / "probe/halves.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40" viewBox="0 0 80 40">)"
               R"(<rect width="80" height="40" fill="#2040c0"/><rect width="40" height="40" fill="#e0a010"/></svg>)";
        // Plain white, so the colour seen comes from the tint.
        std::ofstream(dir / "probe/white.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
               R"(<rect width="64" height="64" fill="#ffffff"/></svg>)";
        Resources::setRoot(dir);
        target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        software = SDL_CreateSoftwareRenderer(target);
        GameObject& cam = ui.scene.createObject("camera");
        cam.addComponent<Camera>().backgroundColor = Color::rgba(16, 32, 48);
    }
    void TearDown() override {
        // Each renderer goes before the surface or window it draws to, and the video subsystem
        // goes last.
        if (software) SDL_DestroyRenderer(software);
        if (target) SDL_FreeSurface(target);
        if (accelerated) SDL_DestroyRenderer(accelerated);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        // gtest calls TearDown after a skip as well. With dir empty the root was never changed,
        // and oldRoot would be a blank path.
        if (!dir.empty()) {
            Resources::setRoot(oldRoot);
            Resources::clearCache();
            std::filesystem::remove_all(dir);
        }
    }

    UiScene ui;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* accelerated = nullptr;
    SDL_Renderer* software = nullptr;
    SDL_Surface* target = nullptr;
    std::filesystem::path oldRoot, dir;
};

TEST_F(AcceleratedDrawing, BothRenderersDrawTheSameFrame) {
    // Upright, tinted, mirrored, turned and filled pictures, plain colours, text and particles.
    GameObject& turned = ui.scene.createObject("turned");
    turned.addComponent<SpriteRenderer>().sprite = "probe/halves";
    turned.getComponent<SpriteRenderer>()->size = {200.f, 100.f};
    turned.localPosition = {-500.f, 100.f, 0.f};
    // A quarter turn swaps the extents: 200 by 100 units cover 100 by 200, or 50 by 100 pixels.
    turned.localRotation = {0.f, 0.f, 90.f};
    GameObject& mirrored = ui.scene.createObject("mirrored");
    SpriteRenderer& m = mirrored.addComponent<SpriteRenderer>();
    m.sprite = "probe/halves";
    m.size = {240.f, 120.f};
    m.flipX = true;
    mirrored.localPosition = {0.f, 250.f, 0.f};
    Image& tinted = UiScene::image(ui.canvas, "tinted", 1200.f, 600.f, 300.f, 200.f, Color::rgba(255, 0, 0, 160));
    tinted.sprite = "probe/white";
    Image& bar = UiScene::image(ui.canvas, "bar", 1200.f, 300.f, 500.f, 60.f, Color::rgba(0, 255, 0));
    bar.sprite = "probe/halves";
    // Shows 350 of the 500 units, 175 pixels on this screen.
    bar.fillAmount = 0.7f;
    UiScene::image(ui.canvas, "plain", 100.f, 100.f, 300.f, 150.f, Color::rgba(255, 255, 0, 200));
    Text& text = UiScene::box(ui.canvas, "log", 600.f, 50.f, 600.f, 120.f).addComponent<Text>();
    text.text = "<color=#ff0000>HP</color> -8";
    text.fontSize = 60;
    GameObject& spark = ui.scene.createObject("spark");
    spark.localPosition = {300.f, -300.f, 0.f};
    ParticleSystem& p = spark.addComponent<ParticleSystem>();
    // No automatic start, no emission rate and no speed: emit(1) gives a single dot that stays
    // put, and equal start colours leave nothing to chance.
    p.playOnAwake = false;
    p.emissionRate = 0.f;
    p.startSpeed = {0.f, 0.f};
    p.startSize = {160.f, 160.f};
    p.startLifetime = {10.f, 10.f};
    p.startColor = p.startColor2 = Color::rgba(0, 255, 255);
    p.sprite = "";
    p.emit(1);
    // A frame of zero length, so the tick runs without the particle ageing.
    Time::beginFrame(0.f);
    ui.scene.tick();

    SdlRenderer gpu(accelerated), cpu(software);
    std::vector<Uint8> a, b;
    // Both vectors are overwritten on each pass, so the comparison below sees the third frame.
    for (int frame = 0; frame < 3; ++frame) {  // the later frames draw from what the first made
        gpu.render(ui.scene);
        // Read before presenting, because SDL leaves the back buffer's content undefined
        // afterwards.
        a = readBack(accelerated);
        SDL_RenderPresent(accelerated);
        cpu.render(ui.scene);
        b = readBack(software);
    }
    // Edges may fall a pixel apart; away from them the colours must agree.
    int differing = 0, compared = 0;
    // The outermost rows and columns are left out, since the 3x3 neighbourhood below would reach
    // outside the picture.
    for (int y = 1; y + 1 < kH; ++y)
        for (int x = 1; x + 1 < kW; ++x) {
            auto at = [&](const std::vector<Uint8>& v, int dx, int dy) {
                const Uint8* q = &v[(static_cast<std::size_t>(y + dy) * kW + x + dx) * 4];
                return Rgba{q[0], q[1], q[2]};
            };
            auto same = [](Rgba u, Rgba v, int tolerance) {
                return std::abs(u.r - v.r) <= tolerance && std::abs(u.g - v.g) <= tolerance &&
                       std::abs(u.b - v.b) <= tolerance;
            };
            // Neighbours may differ by up to 4 a channel: 16 beside 20 still counts as flat, 16
            // beside 21 as an edge.
            bool flat = true;  // the software picture is flat around this pixel
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) flat = flat && same(at(b, dx, dy), at(b, 0, 0), 4);
            if (!flat) continue;
            ++compared;
            if (!same(at(a, 0, 0), at(b, 0, 0), 12)) ++differing;
        }
    // At least 259201 flat pixels must remain, so that the next check rests on enough of the
    // picture. At that count fewer than 259 may differ.
    EXPECT_GT(compared, kW * kH / 2);
    EXPECT_LT(differing, compared / 1000) << differing << " of " << compared << " flat pixels differ";
}

} // namespace
