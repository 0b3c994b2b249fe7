/*
 * Draws small scenes to surfaces in memory and checks single pixels, so layout, blending, cropping
 * and drawing order are tested without a window. The fixture holds a canvas and a camera with a
 * known background; a test adds objects, calls draw(), and compares colours at chosen points.
 * Changes to a component show only in the next draw(), which is why several tests draw twice. The
 * sprite tests build on the same fixture and point the resource root at a temporary folder with a
 * generated picture. Points are mostly given in the 1920x1080 reference area with y up, but as
 * plain pixels with y down where the picture is not 1080 high.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiTestScene.h"
#include "engine/render/PixelProbe.h"
#include "support/TestSupport.h"

using namespace orvo;
using orvo::test::UiScene;
using orvo::test::Rgb;
using orvo::test::pixel;

namespace {

// A reference point (y up) on a 1920x1080 picture.
Rgb at(SDL_Surface* s, float x, float y) { return pixel(s, static_cast<int>(x), static_cast<int>(1080.f - y)); }

// The background is neither black nor a test colour, so a spot left undrawn cannot pass for a
// letterbox bar or an image.
const Rgb kBackground{16, 32, 48};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};

class HeadlessRender : public ::testing::Test {
protected:
    // The member ui is constructed before this body runs, so the scene is ready to take the
    // camera.
    HeadlessRender() {
        GameObject& cam = ui.scene.createObject("camera");
        cam.addComponent<Camera>().backgroundColor = Color::rgba(kBackground.r, kBackground.g, kBackground.b);
    }
    SurfacePtr draw(int w = 1920, int h = 1080) {
        SurfacePtr s = renderSceneToSurface(ui.scene, w, h);
        // EXPECT rather than ASSERT, because a fatal assertion can only leave a function that
        // returns void. A failed render is therefore recorded here and the null surface still goes
        // to the caller.
        EXPECT_TRUE(s);
        return s;
    }
    UiScene ui;
};

TEST_F(HeadlessRender, ImagesShowTheirColourWhereTheyAreAndLaterOnesOnTop) {
    UiScene::image(ui.canvas, "red", 100.f, 100.f, 400.f, 300.f, Color::rgba(255, 0, 0));
    // Red spans x 100..500, y 100..400 and green x 300..700, y 200..500. The point (350, 250) lies
    // in both, so it tells which was drawn last, while (650, 450) is green alone.
    UiScene::image(ui.canvas, "green", 300.f, 200.f, 400.f, 300.f, Color::rgba(0, 255, 0));
    UiScene::image(ui.canvas, "ghost", 1200.f, 200.f, 400.f, 300.f, Color::rgba(0, 255, 0, 0));
    const auto s = draw();
    EXPECT_EQ(at(s.get(), 150.f, 150.f), kRed);
    EXPECT_EQ(at(s.get(), 350.f, 250.f), kGreen);
    EXPECT_EQ(at(s.get(), 650.f, 450.f), kGreen);
    EXPECT_EQ(at(s.get(), 90.f, 150.f), kBackground);
    EXPECT_EQ(at(s.get(), 1300.f, 300.f), kBackground);
}

TEST_F(HeadlessRender, HalfTransparentColoursBlendWithWhatIsBelow) {
    UiScene::image(ui.canvas, "veil", 0.f, 0.f, 1920.f, 1080.f, Color::rgba(255, 255, 255, 128));
    // The temporary surface lives to the end of this statement, long enough for the pixel to be
    // copied out.
    const Rgb p = at(draw().get(), 960.f, 540.f);
    // Alpha 128 is slightly more than half: red becomes about 16 + 239 * 128 / 255 = 136, not 135,
    // so the tolerance takes up this and the rounding.
    EXPECT_NEAR(p.r, (255 + 16) / 2, 2);
    EXPECT_NEAR(p.b, (255 + 48) / 2, 2);
}

TEST_F(HeadlessRender, RadialAndHorizontalFillsCoverTheirShare) {
    Image& dial = UiScene::image(ui.canvas, "dial", 100.f, 100.f, 400.f, 400.f, Color::rgba(255, 0, 0));
    dial.fillMethod = FillMethod::Radial360;
    dial.fillOrigin = 2;  // top, clockwise: the upper-right quarter
    dial.fillAmount = 0.25f;
    // The bar spans x 1000..1800, so half of it from the right covers 1400..1800: 1700 is filled
    // and 1300 is not.
    Image& bar = UiScene::image(ui.canvas, "bar", 1000.f, 100.f, 800.f, 100.f, Color::rgba(0, 255, 0));
    bar.fillOrigin = 1;  // from the right
    bar.fillAmount = 0.5f;
    const auto s = draw();
    EXPECT_EQ(at(s.get(), 400.f, 400.f), kRed);         // upper right
    EXPECT_EQ(at(s.get(), 200.f, 400.f), kBackground);  // upper left
    EXPECT_EQ(at(s.get(), 400.f, 200.f), kBackground);  // lower right
    EXPECT_EQ(at(s.get(), 1700.f, 150.f), kGreen);
    EXPECT_EQ(at(s.get(), 1300.f, 150.f), kBackground);

    // The two ends of the range: an amount of 0 must leave no sliver of the dial, and 1 must reach
    // the bar's far side, at 1100.
    dial.fillAmount = 0.f;
    bar.fillAmount = 1.f;
    const auto t = draw();
    EXPECT_EQ(at(t.get(), 400.f, 400.f), kBackground);
    EXPECT_EQ(at(t.get(), 1100.f, 150.f), kGreen);
}

TEST_F(HeadlessRender, OtherScreenShapesAreLetterboxed) {
    UiScene::image(ui.canvas, "full", 0.f, 0.f, 1920.f, 1080.f, Color::rgba(255, 0, 0));
    const auto s = draw(1000, 1000);
    // 1000 x 562.5 reference area, about 219 px down.
    EXPECT_EQ(pixel(s.get(), 500, 100), (Rgb{0, 0, 0}));
    // The area runs from about row 219 to row 781, so 230 and 770 lie just inside its upper and
    // lower edges.
    EXPECT_EQ(pixel(s.get(), 500, 230), kRed);
    EXPECT_EQ(pixel(s.get(), 500, 770), kRed);
    EXPECT_EQ(pixel(s.get(), 500, 900), (Rgb{0, 0, 0}));
}

TEST_F(HeadlessRender, ScreensWiderThanSixteenByNineAreFilledAndTheirSidesAnchoredToTheEdges) {
    GameObject& full = UiScene::image(ui.canvas, "full", 0.f, 0.f, 0.f, 0.f, Color::rgba(255, 0, 0)).gameObject();
    full.getComponent<RectTransform>()->stretch();
    GameObject& corner = UiScene::image(ui.canvas, "corner", 0.f, 0.f, 100.f, 100.f, Color::rgba(0, 255, 0)).gameObject();
    RectTransform& rt = *corner.getComponent<RectTransform>();
    // Anchors and pivot all sit at the bottom right, so the box's own corner stays on the canvas's
    // corner however wide the canvas becomes.
    rt.anchorMin = rt.anchorMax = rt.pivot = {1.f, 0.f};
    struct Case {
        int w, h;
        Vec2 bar;                 // a pixel in a bar, or of the filled area at the very edge
        bool barred;
        Vec2 cornerInside, cornerOutside;  // pixels of the bottom-right box and just left of it
    };
    // At 2560x1080 the scale is 1 and the box begins at column 2560 - 100 = 2460, making 2459 the
    // first red one. At 1280x960 the scale is 2/3, so the box is about 66.7 px wide and begins
    // near 1213; its last row is 839, just above the lower bar.
    const Case cases[] = {
        {2400, 1080, {0.f, 540.f}, false, {2399.f, 1079.f}, {2298.f, 1079.f}},
        {2560, 1080, {2559.f, 540.f}, false, {2460.f, 980.f}, {2459.f, 980.f}},
        // Narrower than 16:9: the 1920x1080 area, 1280 x 720, between bars of 120 px.
        {1280, 960, {640.f, 119.f}, true, {1279.f, 839.f}, {1212.f, 839.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto s = draw(c.w, c.h);
        // These points are already picture pixels with y down, so they bypass at(), whose flip
        // assumes a height of 1080.
        const auto px = [&](Vec2 p) { return pixel(s.get(), static_cast<int>(p.x), static_cast<int>(p.y)); };
        EXPECT_EQ(px(c.bar), c.barred ? (Rgb{0, 0, 0}) : kRed);
        EXPECT_EQ(px(c.cornerInside), kGreen);
        EXPECT_EQ(px(c.cornerOutside), kRed);
    }
}

TEST_F(HeadlessRender, RichTextDrawsItsColouredRunInsideItsBox) {
    Text& t = UiScene::box(ui.canvas, "log", 100.f, 700.f, 900.f, 200.f).addComponent<Text>();
    t.text = "<color=#ff0000>HHHH</color>";
    t.fontSize = 120;
    t.bold = true;
    const auto s = draw();
    int red = 0, outside = 0;
    for (int y = 0; y < 1080; y += 2)
        for (int x = 0; x < 1920; x += 2) {
            const Rgb p = pixel(s.get(), x, y);
            if (p == kBackground) continue;
            // The box's y 700..900 counts upwards, which makes it rows 180 to 379 of the picture.
            // Outside it any change from the background counts, even a faint smoothed edge;
            // inside, only clearly red pixels do.
            const bool inBox = x >= 100 && x < 1000 && y >= 1080 - 900 && y < 1080 - 700;
            if (!inBox) ++outside;
            else if (p.r > 200 && p.g < 60) ++red;
        }
    // Every second column and row is sampled, so 500 hits stand for roughly 2000 red pixels.
    EXPECT_GT(red, 500);
    EXPECT_EQ(outside, 0);
}

// Adds a picture on disk that the resource loader can find as "probe/blue". The resource root is
// shared by the whole process, so it is saved before the change and put back after each test.
class HeadlessSprites : public HeadlessRender {
protected:
    void SetUp() override {
        oldRoot = Resources::root();
        dir = test::newTempFolder("orvo-render");
        std::filesystem::create_directories(dir / "probe");
        SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
        // The left half yellow, so a flip shows.
        SDL_Rect left{0, 0, 4, 4};
        SDL_FillRect(blue, &left, SDL_MapRGBA(blue->format, 255, 255, 0, 255));
        // If saving fails, the test body is skipped but TearDown still runs; the old root has been
        // stored by then, so restoring it works.
        ASSERT_EQ(IMG_SavePNG(blue, (dir / "probe/blue.png").string().c_str()), 0);
        SDL_FreeSurface(blue);
        Resources::setRoot(dir);
    }
    void TearDown() override {
        Resources::setRoot(oldRoot);
        // The cache is emptied as well, so that pictures loaded from this folder do not outlive
        // it.
        Resources::clearCache();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path oldRoot, dir;
};

TEST_F(HeadlessSprites, WorldSpritesDrawThroughTheCamera) {
    GameObject& boss = ui.scene.createObject("boss");
    SpriteRenderer& sprite = boss.addComponent<SpriteRenderer>();
    sprite.sprite = "probe/blue";
    sprite.size = {200.f, 100.f};
    // Moving the camera right moves the picture left: the sprite's centre lands at 960 - 200 =
    // 760, with yellow to its left and blue to its right.
    ui.scene.find("camera")->localPosition = {200.f, 0.f, 0.f};
    // The sprite spans world x -100..100, which the camera puts at reference x 660..860.
    auto s = draw();
    EXPECT_EQ(at(s.get(), 700.f, 540.f), (Rgb{255, 255, 0}));
    EXPECT_EQ(at(s.get(), 820.f, 540.f), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(s.get(), 900.f, 540.f), kBackground);
    sprite.flipX = true;
    s = draw();
    EXPECT_EQ(at(s.get(), 700.f, 540.f), (Rgb{0, 0, 255}));
}

TEST_F(HeadlessSprites, WideScreensSeeMoreWorldAndSceneriesGoOnMirroredPastTheirSides) {
    GameObject& scenery = ui.scene.createObject("scenery");
    SpriteRenderer& back = scenery.addComponent<SpriteRenderer>();
    back.sprite = "probe/blue";  // yellow left half, blue right half
    back.size = {1920.f, 1080.f};
    GameObject& figure = ui.scene.createObject("figure");
    // A 2400 px view shows the world to 1200 on either side instead of 960. The figure's centre
    // lands at 1200 + 1100 = 2300, so it covers 2250..2350.
    figure.localPosition = {1100.f, 0.f, 0.f};  // past the 16:9 view, in the wider one
    SpriteRenderer& small = figure.addComponent<SpriteRenderer>();
    small.sprite = "probe/blue";
    small.size = {100.f, 100.f};
    const Rgb yellow{255, 255, 0}, blue{0, 0, 255};
    // 2400 wide: the scenery spans x 240..2160 and its mirror images the columns beside it (a
    // repeat would put its blue right half on the left).
    const auto s = draw(2400, 1080);
    EXPECT_EQ(at(s.get(), 0.f, 540.f), yellow);
    EXPECT_EQ(at(s.get(), 239.f, 900.f), yellow);
    EXPECT_EQ(at(s.get(), 2160.f, 100.f), blue);
    EXPECT_EQ(at(s.get(), 2399.f, 540.f), blue);
    EXPECT_EQ(at(s.get(), 2260.f, 540.f), yellow);  // the figure's left half, drawn over the mirror
    // The mirror images follow the scenery's own flip.
    back.flipX = true;
    const auto flipped = draw(2400, 1080);
    EXPECT_EQ(at(flipped.get(), 0.f, 540.f), blue);
    EXPECT_EQ(at(flipped.get(), 2399.f, 540.f), yellow);
    // Up to 16:9 the scenery fills the view as drawn.
    EXPECT_EQ(at(draw().get(), 0.f, 540.f), blue);
}

// The scenery's place and width are rounded to pixels one by one, so at small sizes its right
// edge may fall up to a pixel short of the 16:9 middle; the mirror images must come all the same.
TEST_F(HeadlessSprites, WideScreensOfEverySizeFillTheirSideColumns) {
    GameObject& scenery = ui.scene.createObject("scenery");
    SpriteRenderer& back = scenery.addComponent<SpriteRenderer>();
    back.sprite = "probe/blue";  // yellow left half, blue right half
    back.size = {1920.f, 1080.f};
    const Rgb yellow{255, 255, 0}, blue{0, 0, 255};
    struct Screen {
        int w, h;
    };
    // Phones held sideways (844x390 and twice it), and sizes between 19.5:9 and 21:9 whose
    // rounding falls either way.
    const Screen screens[] = {{844, 390}, {1688, 780}, {2400, 1080}, {2532, 1170}, {800, 360},
                              {667, 300}, {1000, 460}, {1229, 567}, {2340, 1080}, {896, 414}};
    // At 844x390, for example, the 16:9 middle is 693.3 px wide and leaves 75.3 px on each side,
    // so neither edge falls on a whole pixel.
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const auto picture = draw(s.w, s.h);
        ASSERT_TRUE(picture);
        // The outermost columns are read at the first, middle and last row, so a mirror image that
        // is missing or too short shows up.
        for (const int y : {0, s.h / 2, s.h - 1}) {
            EXPECT_EQ(pixel(picture.get(), 0, y), yellow) << "left column, row " << y;
            EXPECT_EQ(pixel(picture.get(), s.w - 1, y), blue) << "right column, row " << y;
        }
    }
}

TEST_F(HeadlessSprites, CoveringImagesKeepThePicturesShapeAndCutOffWhatOverflows) {
    // A square in four bands from the top: red, green, blue, yellow.
    SDL_Surface* bands = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    const Uint8 colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int i = 0; i < 4; ++i) {
        SDL_Rect band{0, i * 10, 40, 10};
        SDL_FillRect(bands, &band, SDL_MapRGBA(bands->format, colours[i][0], colours[i][1], colours[i][2], 255));
    }
    ASSERT_EQ(IMG_SavePNG(bands, (dir / "probe/bands.png").string().c_str()), 0);
    SDL_FreeSurface(bands);
    // The box is 800x200 and the picture square, so covering scales by the larger ratio, 800 / 40
    // = 20. Of the resulting 800 rows the middle 200 remain, which are picture rows 15 to 25: half
    // green, half blue.
    Image& image = UiScene::image(ui.canvas, "backdrop", 400.f, 400.f, 800.f, 200.f, Color::rgba(255, 255, 255));
    image.sprite = "probe/bands";
    const Rgb blue{0, 0, 255};
    // Stretched, the four bands share the 200 rows; covering, the picture is 800 tall and only its
    // middle shows: green above blue.
    auto s = draw();
    EXPECT_EQ(at(s.get(), 800.f, 580.f), kRed);
    image.coverAspect = true;
    s = draw();
    EXPECT_EQ(at(s.get(), 800.f, 580.f), kGreen);
    EXPECT_EQ(at(s.get(), 410.f, 420.f), blue);
    EXPECT_EQ(at(s.get(), 800.f, 620.f), kBackground);  // nothing beyond the rectangle
    EXPECT_EQ(at(s.get(), 800.f, 380.f), kBackground);
}

TEST_F(HeadlessSprites, CanvasesDrawOverTheWorldAndMissingPicturesDrawNothing) {
    GameObject& boss = ui.scene.createObject("boss");
    boss.addComponent<SpriteRenderer>().sprite = "probe/blue";
    // The point (920, 520) lies left of the centre, where the enlarged sprite is yellow, so red
    // there proves that the panel was drawn over it.
    boss.localScale = {50.f, 50.f, 1.f};
    UiScene::image(ui.canvas, "panel", 900.f, 500.f, 40.f, 40.f, Color::rgba(255, 0, 0));
    UiScene::image(ui.canvas, "missing", 0.f, 0.f, 300.f, 300.f).sprite = "probe/none";
    const auto s = draw();
    EXPECT_EQ(at(s.get(), 920.f, 520.f), kRed);
    EXPECT_EQ(at(s.get(), 1000.f, 540.f), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(s.get(), 150.f, 150.f), kBackground);
}

TEST_F(HeadlessRender, ParticlesDrawInTheWorldAndOnCanvasesWhereTheirSystemIs) {
    // Makes a system whose particles are predictable: nothing is emitted except by emit(), the
    // speed is zero, and ranges with equal ends leave no room for chance.
    auto still = [](GameObject& o) -> ParticleSystem& {
        ParticleSystem& p = o.addComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.emissionRate = 0.f;
        p.startSpeed = {0.f, 0.f};
        p.startSize = {120.f, 120.f};
        p.startLifetime = {10.f, 10.f};
        p.startColor = p.startColor2 = Color::rgba(255, 0, 0);
        p.sprite = "";
        return p;
    };
    GameObject& spark = ui.scene.createObject("spark");
    spark.localPosition = {-500.f, 0.f, 0.f};  // reference x 460
    still(spark).emit(1);
    GameObject& hud = UiScene::box(ui.canvas, "hudSpark", 1500.f, 300.f, 10.f, 10.f);
    still(hud).emit(1);
    // The frame's time is set before the tick that uses it; with zero seconds passing, the
    // particles neither age nor move before the picture.
    Time::beginFrame(0.f);
    ui.scene.tick();
    const auto s = draw();
    const Rgb world = at(s.get(), 460.f, 540.f), canvas = at(s.get(), 1500.f, 300.f);
    EXPECT_GT(world.r, 200);
    EXPECT_LT(world.g, 60);
    EXPECT_GT(canvas.r, 200);
    // The dot is 120 across, so its radius is 60 and a point 80 away must be untouched.
    EXPECT_EQ(at(s.get(), 460.f + 80.f, 540.f), kBackground);  // beyond the dot's radius
    EXPECT_EQ(at(s.get(), 1500.f, 300.f + 80.f), kBackground);
}

TEST_F(HeadlessRender, PngFilesHoldTheFrame) {
    UiScene::image(ui.canvas, "red", 0.f, 0.f, 960.f, 1080.f, Color::rgba(255, 0, 0));
    const auto path = test::newTempFolder("orvo-shot") / "shot.png";
    ASSERT_TRUE(renderSceneToPng(ui.scene, path.string(), 640, 360));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // The loaded surface's layout depends on the file, so it is converted to one known format
    // before pixels are read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 640);
    EXPECT_EQ(rgba->h, 360);
    // The red half is 960 of 1920 units, or 320 of the 640 columns, which puts column 100 inside
    // it and column 500 outside.
    EXPECT_EQ(pixel(rgba, 100, 180), kRed);
    EXPECT_EQ(pixel(rgba, 500, 180), kBackground);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove_all(path.parent_path());
    // A file that cannot be written must be reported by the return value.
    EXPECT_FALSE(renderSceneToPng(ui.scene, "/nonexistent-dir/x.png", 64, 36));
}

} // namespace
