// Where the battle's pieces sit on screen: no boss stands behind the battle buttons, and the
// chest's odds strip keeps clear of the life button and its key hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/headless/Screenshot.h"
#include "engine/render/PixelProbe.h"
#include "game/battle/BattleStageFixture.h"

namespace orvo::testing {
namespace {

using orvo::test::pixel;

struct Box {
    float left, top, right, bottom;  // screen pixels
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

class BattleLayout : public BattleStage {
protected:
    void TearDown() override {
        Input::setScreenSize({1920.f, 1080.f});
        BattleStage::TearDown();
    }
    // Where a HUD object is drawn on a screen of that size.
    Box onScreen(const std::string& path, Vec2 screen) const {
        const Letterbox box = Letterbox::fit(screen);
        UiNode node;
        EXPECT_TRUE(UiLayout::locate(object(path), node, box.area())) << path;
        const Vec2 a = box.toScreen(node.toCanvas.apply({node.rect.x, node.rect.y}));
        const Vec2 b = box.toScreen(node.toCanvas.apply({node.rect.x + node.rect.w, node.rect.y + node.rect.h}));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
};

// The battle buttons are round: a pixel is behind one when it lies in the circle its box holds.
bool inCircleOf(const Box& b, int x, int y) {
    const float cx = (b.left + b.right) / 2.f, cy = (b.top + b.bottom) / 2.f, r = (b.right - b.left) / 2.f;
    const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
    return dx * dx + dy * dy < r * r;
}

TEST_F(BattleLayout, NoBossStandsBehindTheBattleButtonsOnAnyScreen) {
    savePlayer(HeroJob::Knight);
    Scene& scene = load();
    step();
    const char* buttons[] = {"hud/battleButtons/lifeBtn", "hud/battleButtons/energyBtn", "hud/battleButtons/attackBtn"};
    // 16:9 and 20:9 (the shapes of 1920x1080 and 2400x1080, at less cost), and a phone.
    const struct {
        int w, h;
    } screens[] = {{1280, 720}, {1600, 720}, {844, 390}};
    for (const auto& screen : screens) {
        const Vec2 size{static_cast<float>(screen.w), static_cast<float>(screen.h)};
        Input::setScreenSize(size);
        Box circles[3];
        for (int i = 0; i < 3; ++i) circles[i] = onScreen(buttons[i], size);
        // The world alone, so what a boss adds to the picture is exactly its own pixels.
        object("hud").setActive(false);
        for (int n = 1; n <= 11; ++n) {
            const std::string boss = "world/bosses/BOSS" + std::string(n < 10 ? "0" : "") + std::to_string(n);
            SCOPED_TRACE(boss + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h));
            for (int k = 1; k <= 11; ++k)
                object("world/bosses/BOSS" + std::string(k < 10 ? "0" : "") + std::to_string(k)).setActive(false);
            const SurfacePtr without = renderSceneToSurface(scene, screen.w, screen.h);
            object(boss).setActive(true);
            const SurfacePtr with = renderSceneToSurface(scene, screen.w, screen.h);
            ASSERT_TRUE(without && with);
            int drawn = 0, behind = 0;
            for (int y = 0; y < screen.h; ++y)
                for (int x = 0; x < screen.w; ++x) {
                    if (pixel(with.get(), x, y) == pixel(without.get(), x, y)) continue;
                    ++drawn;
                    for (const Box& c : circles) behind += inCircleOf(c, x, y);
                }
            EXPECT_GT(drawn, 0) << "the boss is on screen";
            EXPECT_EQ(behind, 0) << "pixels of the boss behind a battle button";
        }
        object("hud").setActive(true);
    }
}

TEST_F(BattleLayout, TheChestsOddsStripKeepsClearOfTheLifeButtonAndItsKeyHint) {
    savePlayer(HeroJob::Knight);
    load();
    felledByNextBlow();
    step();
    ASSERT_TRUE(object("hud/chest/odds").activeInHierarchy());
    object("hud/battleButtons/lifeBtn/hint").setActive(true);  // shown once a key was used
    for (const Vec2 size : {Vec2{1920.f, 1080.f}, Vec2{1280.f, 720.f}, Vec2{2400.f, 1080.f}, Vec2{844.f, 390.f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        Input::setScreenSize(size);
        const Box odds = onScreen("hud/chest/odds", size);
        for (const char* other : {"hud/battleButtons/lifeBtn", "hud/battleButtons/lifeBtn/hint",
                                  "hud/battleButtons/energyBtn", "hud/potionBar"})
            EXPECT_FALSE(odds.overlaps(onScreen(other, size))) << other;
    }
}

} // namespace
} // namespace orvo::testing
