// Drawing through SDL's software renderer with one renderer kept over frames, as the game does:
// pictures copied at their drawn size, tints and sizes that change from frame to frame, turns.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiTestScene.h"
#include "engine/render/PixelProbe.h"
#include "support/TestSupport.h"

using namespace orvo;
using orvo::test::UiScene;
using orvo::test::Rgb;
using orvo::test::pixel;

namespace {


const Rgb kBackground{16, 32, 48};
const Rgb kBlue{32, 64, 192};
const Rgb kGold{224, 160, 16};

// A 32 x 18 board of 60-pixel squares over 1920 x 1080, gold where column + row is odd.
std::string checkerboard() {
    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080" viewBox="0 0 1920 1080">)"
        << R"(<rect width="1920" height="1080" fill="#2040c0"/>)";
    for (int row = 0; row < 18; ++row)
        for (int column = 0; column < 32; ++column)
            if ((row + column) % 2)
                svg << "<rect x=\"" << column * 60 << "\" y=\"" << row * 60
                    << R"(" width="60" height="60" fill="#e0a010"/>)";
    svg << "</svg>";
    return svg.str();
}

// 100 x 100: the top-left and bottom-right quarters gold, the others blue.
const char* kQuarters = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                        R"(<rect width="100" height="100" fill="#2040c0"/><rect width="50" height="50" fill="#e0a010"/>)"
                        R"(<rect x="50" y="50" width="50" height="50" fill="#e0a010"/></svg>)";
const char* kWhite = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                     R"(<rect width="64" height="64" fill="#ffffff"/></svg>)";
// 80 x 40: the left half gold, the right half blue, so a turn shows which way it went.
const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40" viewBox="0 0 80 40">)"
                      R"(<rect width="80" height="40" fill="#2040c0"/><rect width="40" height="40" fill="#e0a010"/></svg>)";

// 1920 x 1080, gold but for a transparent window in the middle.
const char* kHole = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080" viewBox="0 0 1920 1080">)"
                    R"(<path fill-rule="evenodd" fill="#e0a010" d="M0 0H1920V1080H0Z M660 340H1260V740H660Z"/></svg>)";

class SoftwareDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Resources::root();
        dir = test::newTempFolder("orvo-drawing");
        std::filesystem::create_directories(dir / "probe");
        write("board", checkerboard());
        write("quarters", kQuarters);
        write("white", kWhite);
        write("halves", kHalves);
        write("hole", kHole);
        Resources::setRoot(dir);
        GameObject& cam = ui.scene.createObject("camera");
        cam.addComponent<Camera>().backgroundColor = Color::rgba(kBackground.r, kBackground.g, kBackground.b);
    }
    void TearDown() override {
        drawer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (target) SDL_FreeSurface(target);
        Resources::setRoot(oldRoot);
        Resources::clearCache();
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "probe" / (name + ".svg")) << text;
    }
    // One renderer for every frame of a test, on a picture of this size.
    SDL_Surface* frame(int w = 1920, int h = 1080) {
        if (!target) {
            target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            sdl = SDL_CreateSoftwareRenderer(target);
            drawer = std::make_unique<SdlRenderer>(sdl);
        }
        drawer->render(ui.scene);
        SDL_RenderPresent(sdl);
        return target;
    }
    GameObject& sprite(const std::string& picture, Vec2 size, int order = 0) {
        GameObject& o = ui.scene.createObject(picture);
        SpriteRenderer& s = o.addComponent<SpriteRenderer>();
        s.sprite = "probe/" + picture;
        s.size = size;
        s.sortingOrder = order;
        return o;
    }
    const TextureCache& textures() const { return drawer->textures(); }

    UiScene ui;
    std::filesystem::path oldRoot, dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
};

// The first pixel that is not the board's colour, as text; empty when there is none.
std::string boardMismatch(SDL_Surface* s, int square) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Rgb want = (x / square + y / square) % 2 ? kGold : kBlue;
            const Rgb got = pixel(s, x, y);
            if (!(got == want)) {
                std::ostringstream o;
                o << "pixel " << x << "," << y << " is " << got << ", not " << want;
                return o.str();
            }
        }
    return "";
}

TEST_F(SoftwareDrawing, AFullScreenPictureShowsEveryPixelWithNoSeamAndNoEdgeStrip) {
    sprite("board", {1920.f, 1080.f});
    SDL_Surface* s = frame();
    // Along the diagonal first: that is where two triangles would not meet.
    for (int x = 0; x < 1920; ++x) {
        const int y = x * 1079 / 1919;
        ASSERT_EQ(pixel(s, x, y), (x / 60 + y / 60) % 2 ? kGold : kBlue) << "diagonal at " << x << "," << y;
    }
    EXPECT_EQ(boardMismatch(s, 60), "");
    EXPECT_EQ(boardMismatch(frame(), 60), "");  // and again from what the first frame made
}

TEST_F(SoftwareDrawing, AFullScreenPictureOnASmallerScreenIsRasterisedForIt) {
    sprite("board", {1920.f, 1080.f});
    EXPECT_EQ(boardMismatch(frame(1280, 720), 40), "");  // squares of 40 pixels at two thirds
}

TEST_F(SoftwareDrawing, APictureOfAnotherShapeIsStretchedOverItsBox) {
    UiScene::image(ui.canvas, "wide", 200.f, 100.f, 400.f, 200.f).sprite = "probe/quarters";
    SDL_Surface* s = frame();
    // The box is screen x 200..600, y 780..980 (y down); the gold quarters are top left and bottom right.
    for (auto [x, y, want] : {std::tuple{201, 781, kGold}, std::tuple{398, 878, kGold}, std::tuple{402, 781, kBlue},
                              std::tuple{599, 878, kBlue}, std::tuple{201, 979, kBlue}, std::tuple{402, 882, kGold},
                              std::tuple{599, 979, kGold}, std::tuple{199, 880, kBackground},
                              std::tuple{600, 880, kBackground}, std::tuple{400, 779, kBackground},
                              std::tuple{400, 980, kBackground}})
        EXPECT_EQ(pixel(s, x, y), want) << x << "," << y;
}

TEST_F(SoftwareDrawing, TintsSizesAndFillsFollowFrameByFrame) {
    Image& image = UiScene::image(ui.canvas, "flash", 100.f, 100.f, 200.f, 200.f);
    image.sprite = "probe/white";
    Image& bar = UiScene::image(ui.canvas, "bar", 1000.f, 100.f, 500.f, 40.f);
    bar.sprite = "probe/white";
    bar.color = Color::rgba(0, 255, 0);
    RectTransform& rt = *image.gameObject().getComponent<RectTransform>();
    auto centre = [](SDL_Surface* s) { return pixel(s, 150, 1080 - 150); };

    image.color = Color::rgba(255, 0, 0);
    EXPECT_EQ(centre(frame()), (Rgb{255, 0, 0}));
    image.color = Color::rgba(0, 0, 255, 128);
    const Rgb veiled = centre(frame());
    EXPECT_NEAR(veiled.r, kBackground.r / 2, 2);
    EXPECT_NEAR(veiled.b, (255 + kBackground.b) / 2, 2);
    image.color = Color::rgba(255, 0, 0);
    EXPECT_EQ(centre(frame()), (Rgb{255, 0, 0}));

    // Growing a pixel a frame, then holding: the box is covered exactly on every frame.
    for (int i = 0; i < 60; ++i) {
        const int side = 200 + std::min(i, 30);
        rt.sizeDelta = {static_cast<float>(side), static_cast<float>(side)};
        bar.fillAmount = 0.01f * static_cast<float>(i + 20);
        SDL_Surface* s = frame();
        const int top = 1080 - 100 - side;
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(pixel(s, 100, top), (Rgb{255, 0, 0}));
        EXPECT_EQ(pixel(s, 100 + side - 1, 1080 - 101), (Rgb{255, 0, 0}));
        EXPECT_EQ(pixel(s, 100 + side, 1080 - 101), kBackground);
        EXPECT_EQ(pixel(s, 100, top - 1), kBackground);
        const int filled = static_cast<int>(std::lround(500.f * bar.fillAmount));
        EXPECT_EQ(pixel(s, 1000 + filled - 1, 1080 - 120), (Rgb{0, 255, 0}));
        EXPECT_EQ(pixel(s, 1000 + filled, 1080 - 120), kBackground);
    }
}

TEST_F(SoftwareDrawing, TurnedPicturesAndTextsDrawTurned) {
    GameObject& halves = sprite("halves", {200.f, 100.f});
    halves.localPosition = {-400.f, 0.f, 0.f};
    halves.localRotation = {0.f, 0.f, 90.f};  // a quarter to the left: its left half ends up below
    GameObject& word = ui.scene.createObject("word");
    TextMesh& text = word.addComponent<TextMesh>();
    text.text = "HHHHHH";
    text.fontSize = 60;
    text.color = Color::rgba(255, 0, 0);
    word.localPosition = {400.f, 0.f, 0.f};
    word.localRotation = {0.f, 0.f, -90.f};

    SDL_Surface* s = frame();
    // The sprite spans reference x 510..610 and y 440..640 now (screen y 440..640 too).
    EXPECT_EQ(pixel(s, 560, 600), kGold);
    EXPECT_EQ(pixel(s, 560, 480), kBlue);
    EXPECT_EQ(pixel(s, 500, 540), kBackground);
    EXPECT_EQ(pixel(s, 620, 540), kBackground);
    EXPECT_EQ(pixel(s, 560, 430), kBackground);

    // The word stands upright: its red is taller than wide, around screen x 1360.
    int left = 1920, right = 0, top = 1080, bottom = 0;
    for (int y = 0; y < 1080; ++y)
        for (int x = 1000; x < 1920; ++x) {
            const Rgb p = pixel(s, x, y);
            if (p.r < 200 || p.g > 80) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_LT(left, right);
    EXPECT_GT(bottom - top, 2 * (right - left));
    EXPECT_LT(std::abs((left + right) / 2 - 1360), 40);
    EXPECT_LT(std::abs((top + bottom) / 2 - 540), 40);
}

TEST_F(SoftwareDrawing, TheBackgroundAndWhatIsBelowShowOnlyWhereNoOpaquePictureCoversThem) {
    const Rgb white{255, 255, 255}, red{255, 0, 0};
    // Below each picture a white strip (screen x 760..1160), above it a red square at the centre.
    sprite("white", {400.f, 1080.f}, -1);
    sprite("white", {100.f, 100.f}, 1).getComponent<SpriteRenderer>()->color = Color::rgba(255, 0, 0);
    struct Probe {
        int x, y;
        Rgb want;
    };
    const struct {
        const char* label;
        const char* picture;
        Vec2 size;
        std::uint8_t alpha;
        std::vector<Probe> probes;
    } cases[] = {
        {"opaque over all", "board", {1920.f, 1080.f}, 255, {{10, 10, kBlue}, {800, 540, kBlue}, {960, 540, red}}},
        {"with a window", "hole", {1920.f, 1080.f}, 255,
         {{10, 10, kGold}, {800, 540, white}, {700, 540, kBackground}, {960, 540, red}}},
        {"short of the edge", "board", {1880.f, 1080.f}, 255, {{10, 10, kBackground}, {1910, 540, kBackground}}},
        {"veiled", "board", {1920.f, 1080.f}, 128, {{10, 10, Rgb{24, 48, 120}}, {800, 540, Rgb{143, 159, 223}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject& top = sprite(c.picture, c.size);
        top.getComponent<SpriteRenderer>()->color = Color::rgba(255, 255, 255, c.alpha);
        SDL_Surface* s = frame();
        for (const Probe& p : c.probes) {
            const Rgb got = pixel(s, p.x, p.y);
            EXPECT_TRUE(std::abs(got.r - p.want.r) <= 2 && std::abs(got.g - p.want.g) <= 2 && std::abs(got.b - p.want.b) <= 2)
                << p.x << "," << p.y << " is " << got << ", not " << p.want;
        }
        top.setActive(false);
    }
}

TEST_F(SoftwareDrawing, AHiddenPictureKeptReadyIsMadeBeforeItShowsAndNotMadeAgainWhenItComesBack) {
    constexpr int kW = 480, kH = 270;  // a quarter of the reference size, to keep the frames quick
    GameObject& board = sprite("board", {1920.f, 1080.f});
    GameObject& kept = sprite("quarters", {1920.f, 1080.f});
    kept.getComponent<SpriteRenderer>()->keepReady = true;
    GameObject& plain = sprite("white", {1920.f, 1080.f});
    for (GameObject* o : {&kept, &plain}) o->setActive(false);
    frame(kW, kH);
    for (int i = 0; i < 5000 && !textures().isReady("probe/quarters", kW, kH); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame(kW, kH);
    }
    ASSERT_TRUE(textures().isReady("probe/quarters", kW, kH)) << "made in the background while hidden";
    EXPECT_FALSE(textures().isReady("probe/white", kW, kH));

    auto show = [&](GameObject& which) {
        for (GameObject* o : {&board, &kept, &plain}) o->setActive(o == &which);
        const std::int64_t before = textures().picturesMade();
        SDL_Surface* s = frame(kW, kH);
        return std::pair{textures().picturesMade() - before, s};
    };
    auto [made, s] = show(kept);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(pixel(s, 10, 10), kGold);
    EXPECT_EQ(pixel(s, kW - 10, 10), kBlue);
    EXPECT_EQ(pixel(s, kW - 10, kH - 10), kGold);

    EXPECT_EQ(show(plain).first, 1);
    // Hidden for longer than the cache keeps what is not drawn: the kept one is still there, the
    // other one is made again.
    show(board);
    for (int i = 0; i < 200; ++i) frame(kW, kH);
    EXPECT_EQ(show(kept).first, 0);
    EXPECT_EQ(show(plain).first, 1);
}

TEST_F(SoftwareDrawing, ALargePictureHiddenForAWhileIsNotMadeAgainWhenItComesBack) {
    constexpr int kW = 480, kH = 270;
    GameObject& large = sprite("halves", {1800.f, 1800.f});  // 450 x 450 pixels
    GameObject& small = sprite("white", {1200.f, 1200.f});   // 300 x 300 pixels
    frame(kW, kH);
    for (GameObject* o : {&large, &small}) o->setActive(false);
    for (int i = 0; i < 200; ++i) frame(kW, kH);
    const std::int64_t before = textures().picturesMade();
    large.setActive(true);
    frame(kW, kH);
    EXPECT_EQ(textures().picturesMade(), before);
    small.setActive(true);
    frame(kW, kH);
    EXPECT_EQ(textures().picturesMade(), before + 1);
}

} // namespace
