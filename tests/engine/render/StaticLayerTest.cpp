// The static layer of SDL's software renderer: the sprites at the bottom of the world that stay as
// they are are drawn once into a texture and copied from it, and whatever changes in them draws
// them again. Every frame must look exactly as a renderer drawing it from scratch draws it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "support/TestSupport.h"

using namespace orvo;

namespace {

constexpr int kW = 640, kH = 360;  // a third of the reference: 3 world units a pixel at zoom 1
constexpr int kStill = 40;         // frames enough for the layer to settle

// An RGBA32 picture whose pixel (x, y) is colourAt(x, y).
SDL_Surface* picture(int w, int h, const std::function<SDL_Color(int, int)>& colourAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = colourAt(x, y);
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    return s;
}

// A software renderer drawing into an RGBA32 picture, or into a texture of another size.
struct Screen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* target = nullptr;
    std::unique_ptr<SdlRenderer> drawer = std::make_unique<SdlRenderer>(sdl);

    ~Screen() {
        drawer.reset();
        if (target) SDL_DestroyTexture(target);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // From now on draws into a texture of w x h (another screen size).
    void resize(int w, int h) {
        target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(SDL_SetRenderTarget(sdl, target), 0);
    }
    std::vector<Uint8> pixels() const {
        int w = kW, h = kH;
        if (target) SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        std::vector<Uint8> out(static_cast<std::size_t>(w) * h * 4);
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
        return out;
    }
};

class StaticLayer : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Resources::root();
        dir = test::newTempFolder("orvo-layer");
        std::filesystem::create_directories(dir / "probe");
        // A scenery with something in every pixel, so a misplaced copy shows.
        save("scenery", picture(96, 54, [](int x, int y) {
                 return SDL_Color{static_cast<Uint8>(x * 2), static_cast<Uint8>(y * 4), static_cast<Uint8>(x + y), 255};
             }));
        save("veil", picture(40, 30, [](int x, int y) {
                 return SDL_Color{200, 40, static_cast<Uint8>(x * 5), static_cast<Uint8>(60 + y * 4)};
             }));
        save("other", picture(40, 30, [](int x, int) { return SDL_Color{20, 220, 90, static_cast<Uint8>(100 + x)}; }));
        Resources::setRoot(dir);
        GameObject& cam = scene.createObject("camera");
        cam.addComponent<Camera>().backgroundColor = Color::rgba(16, 32, 48);
        scenery = &sprite("scenery", "probe/scenery", {1920.f, 1080.f}, 0);
        veil = &sprite("veil", "probe/veil", {600.f, 450.f}, 1);
        veil->gameObject().localPosition = {-200.f, 90.f, 0.f};
        walker = &sprite("walker", "probe/other", {240.f, 180.f}, 2);
    }
    void TearDown() override {
        Resources::setRoot(oldRoot);
        Resources::clearCache();
        std::filesystem::remove_all(dir);
    }
    void save(const std::string& name, SDL_Surface* s) {
        ASSERT_EQ(IMG_SavePNG(s, (dir / "probe" / (name + ".png")).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    SpriteRenderer& sprite(const std::string& name, const std::string& picture, Vec2 size, int order) {
        SpriteRenderer& s = scene.createObject(name).addComponent<SpriteRenderer>();
        s.sprite = picture;
        s.size = size;
        s.sortingOrder = order;
        return s;
    }
    // One frame: the walker moves on, as a fighter does over a still scenery.
    void frame() {
        walker->gameObject().localPosition.x = static_cast<float>(-600 + 7 * (frames++ % 150));
        screen.drawer->render(scene);
    }
    // The frame as a renderer that has drawn nothing before draws it.
    std::vector<Uint8> fresh(int w = 0, int h = 0) {
        Screen other;
        if (w > 0) other.resize(w, h);
        other.drawer->render(scene);
        other.drawer->render(scene);  // the second frame draws from what the first made
        EXPECT_EQ(other.drawer->layeredSprites(), 0u);
        return other.pixels();
    }

public:
    std::filesystem::path oldRoot, dir;
    Scene scene{"layer"};
    SpriteRenderer* scenery = nullptr;
    SpriteRenderer* veil = nullptr;
    SpriteRenderer* walker = nullptr;
    Screen screen;
    int frames = 0;
};

TEST_F(StaticLayer, StillSpritesAreDrawnOnceAndCopiedWithoutBlending) {
    frame();
    const SdlRenderer::DrawnPixels direct = screen.drawer->drawnPixels();
    EXPECT_EQ(screen.drawer->layeredSprites(), 0u) << "nothing has stayed still yet";
    for (int i = 0; i < kStill; ++i) frame();
    EXPECT_EQ(screen.drawer->layeredSprites(), 2u) << "the scenery and the veil, not the walker";
    EXPECT_EQ(screen.drawer->layerDrawings(), 1);
    // The veil's 200 x 150 pixels no longer blend: the layer is one copy over the letterbox.
    const SdlRenderer::DrawnPixels layered = screen.drawer->drawnPixels();
    EXPECT_EQ(direct.blended - layered.blended, 200 * 150);
    EXPECT_EQ(layered.overwritten, static_cast<std::int64_t>(kW) * kH);
    EXPECT_EQ(screen.pixels(), fresh());
    for (int i = 0; i < kStill; ++i) frame();
    EXPECT_EQ(screen.drawer->layerDrawings(), 1) << "the walker moving leaves the layer as it is";
}

TEST_F(StaticLayer, AChangeInTheLayerDrawsItAgain) {
    struct Case {
        const char* name;
        std::function<void(StaticLayer&)> change;
        std::size_t layeredAfter;  // sprites still taken from the layer in the frame of the change
        // A new screen size draws pictures from stand-ins while their sizes settle, so only the
        // frames after it can be compared with a renderer that starts at that size.
        bool settlesFirst = false;
    };
    const std::vector<Case> cases = {
        {"picture", [](StaticLayer& t) { t.veil->sprite = "probe/other"; }, 1},
        {"colour", [](StaticLayer& t) { t.veil->color = Color::rgba(255, 128, 128, 200); }, 1},
        {"position", [](StaticLayer& t) { t.veil->gameObject().localPosition.x += 30.f; }, 1},
        {"scenery moved", [](StaticLayer& t) { t.scenery->gameObject().localPosition.y -= 60.f; }, 0},
        {"hidden", [](StaticLayer& t) { t.veil->gameObject().setActive(false); }, 1},
        {"shown again", [](StaticLayer& t) { t.veil->gameObject().setActive(true); }, 1},
        {"mirrored", [](StaticLayer& t) { t.veil->flipX = !t.veil->flipX; }, 1},
        {"screen size", [](StaticLayer& t) { t.screen.resize(480, 360); }, 0, true},
    };
    std::int64_t drawings = 0;
    for (const Case& c : cases) {
        for (int i = 0; i < kStill; ++i) frame();
        ASSERT_GE(screen.drawer->layeredSprites(), 1u) << c.name;
        drawings = screen.drawer->layerDrawings();
        c.change(*this);
        frame();
        int w = 0, h = 0;
        if (screen.target) SDL_QueryTexture(screen.target, nullptr, nullptr, &w, &h);
        if (!c.settlesFirst) {
            EXPECT_EQ(screen.pixels(), fresh(w, h)) << c.name << ": the frame of the change";
        }
        EXPECT_EQ(screen.drawer->layeredSprites(), c.layeredAfter) << c.name;
        for (int i = 0; i < kStill; ++i) frame();
        EXPECT_GT(screen.drawer->layerDrawings(), drawings) << c.name << ": the layer is drawn with the change";
        EXPECT_EQ(screen.pixels(), fresh(w, h)) << c.name << ": from the layer drawn again";
    }
}

TEST_F(StaticLayer, WithoutACoveringPictureTheBackgroundIsInTheLayer) {
    scenery->size = {900.f, 600.f};  // the camera's background shows around it
    for (int i = 0; i < kStill; ++i) frame();
    EXPECT_EQ(screen.drawer->layeredSprites(), 2u);
    EXPECT_EQ(screen.pixels(), fresh());
    const std::int64_t drawings = screen.drawer->layerDrawings();
    scene.find("camera")->getComponent<Camera>()->backgroundColor = Color::rgba(90, 10, 10);
    frame();
    EXPECT_EQ(screen.drawer->layeredSprites(), 0u);
    EXPECT_EQ(screen.pixels(), fresh());
    for (int i = 0; i < kStill; ++i) frame();
    EXPECT_EQ(screen.drawer->layerDrawings(), drawings + 1) << "the new background colour is drawn into the layer";
    EXPECT_EQ(screen.pixels(), fresh());
}

} // namespace
