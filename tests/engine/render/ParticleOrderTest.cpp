// Where a world particle system draws among the world's pictures: by the order of a picture or
// text on its own object, else by its own sortingOrder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelProbe.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestSupport.h"

using namespace orvo;
using orvo::test::pixel;
using orvo::test::Rgb;
using orvo::test::UiScene;

namespace {

// Draws one red particle over a blue square and reads which colour wins at the centre of the
// screen, so draw order becomes a single pixel check. The fixture writes the blue picture to a
// temporary folder and makes that the resource root, then puts the old root back afterwards. Each
// check builds its own scene, adds the figure and the particle system, emits one dot, and only
// then ticks and renders.
class ParticleOrder : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = Resources::root();
        dir_ = test::newTempFolder("orvo-particle-order");
        std::filesystem::create_directories(dir_ / "probe");
        SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(blue, (dir_ / "probe/blue.png").string().c_str()), 0);
        SDL_FreeSurface(blue);
        Resources::setRoot(dir_);
    }
    void TearDown() override {
        Resources::setRoot(oldRoot_);
        Resources::clearCache();
        std::filesystem::remove_all(dir_);
    }

    // A blue figure of the given order at the middle of the screen, under a camera.
    static void figure(UiScene& ui, int order) {
        ui.scene.createObject("camera").addComponent<Camera>();
        SpriteRenderer& s = ui.scene.createObject("figure").addComponent<SpriteRenderer>();
        s.sprite = "probe/blue";
        s.size = {300.f, 300.f};
        s.sortingOrder = order;
    }
    // One red dot held still over the figure.
    static ParticleSystem& rain(GameObject& o) {
        ParticleSystem& p = o.addComponent<ParticleSystem>();
        // With no automatic play and a zero rate, the only dot is the one a test emits itself.
        // Zero speed keeps it over the figure, and its lifetime of 10 outlasts the single tick.
        p.playOnAwake = false;
        p.emissionRate = 0.f;
        p.startSpeed = {0.f, 0.f};
        p.startSize = {120.f, 120.f};
        p.startLifetime = {10.f, 10.f};
        p.startColor = p.startColor2 = Color::rgba(255, 0, 0);
        return p;
    }
    // The middle of the screen after one tick.
    static Rgb middle(UiScene& ui) {
        Time::beginFrame(0.f);
        ui.scene.tick();
        const SurfacePtr s = renderSceneToSurface(ui.scene, 1920, 1080);
        EXPECT_TRUE(s);
        // A failed render is recorded by the check above, and a default colour is returned so that
        // no null surface is read.
        return s ? pixel(s.get(), 960, 540) : Rgb{};
    }

private:
    std::filesystem::path oldRoot_, dir_;
};

TEST_F(ParticleOrder, AParticleSystemAloneOnItsObjectDrawsByItsOwnOrder) {
    // The figure's order of 10 loses to particles at 35 and hides those at 0. The row with -5
    // shows that particles at 0 still come out above a negative order.
    const struct {
        int figureOrder, particleOrder;
        bool particleOnTop;
    } rows[] = {{10, 35, true}, {10, 0, false}, {-5, 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE("figure " + std::to_string(row.figureOrder) + ", particles " + std::to_string(row.particleOrder));
        UiScene ui;
        figure(ui, row.figureOrder);
        ParticleSystem& p = rain(ui.scene.createObject("rain"));
        p.sortingOrder = row.particleOrder;
        p.emit(1);
        const Rgb seen = middle(ui);
        if (row.particleOnTop) {
            EXPECT_GT(seen.r, 200);
            EXPECT_LT(seen.b, 60);
        } else {
            // The opaque figure covers the dot completely, so the blue must be exact, while red on
            // top is given some margin.
            EXPECT_EQ(seen, (Rgb{0, 0, 255}));
        }
    }
}

TEST_F(ParticleOrder, APictureOnTheSameObjectStillOrdersItsParticles) {
    UiScene ui;
    figure(ui, 10);
    GameObject& fire = ui.scene.createObject("fire");
    fire.addComponent<SpriteRenderer>().sortingOrder = 5;  // no picture: it draws nothing itself
    ParticleSystem& p = rain(fire);
    // The two candidate orders fall on either side of the figure's 10: by 35 the dot would show
    // red, by the sprite's 5 it is hidden and blue remains.
    p.sortingOrder = 35;
    p.emit(1);
    EXPECT_EQ(middle(ui), (Rgb{0, 0, 255}));
}

} // namespace
