// The battle on phone-shaped screens: wider than 16:9 it fills the screen to both edges and its
// right-hand controls sit at the right edge; narrower screens keep bars above and below.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/headless/Screenshot.h"
#include "engine/render/PixelProbe.h"
#include "game/battle/BattleStageFixture.h"

namespace orvo::testing {
namespace {

using orvo::test::pixel;
using orvo::test::Rgb;

class WideScreenBattle : public BattleStage {
protected:
    void TearDown() override {
        Input::setScreenSize({1920.f, 1080.f});
        BattleStage::TearDown();
    }
};

// Pixels of the column (or row) that are the bars' pure black.
int blackInColumn(SDL_Surface* s, int x) {
    int black = 0;
    for (int y = 0; y < s->h; ++y) black += pixel(s, x, y) == Rgb{0, 0, 0};
    return black;
}
int blackInRow(SDL_Surface* s, int y) {
    int black = 0;
    for (int x = 0; x < s->w; ++x) black += pixel(s, x, y) == Rgb{0, 0, 0};
    return black;
}

TEST_F(WideScreenBattle, PicturesFillScreensWiderThanSixteenByNineAndLetterboxNarrowerOnes) {
    savePlayer(HeroJob::Knight);
    Scene& scene = load();
    seconds(1.f);
    const struct {
        int w, h;
        int barRows;  // above and below; none means no bars at all
    } cases[] = {{2400, 1080, 0}, {2560, 1080, 0}, {1920, 1080, 0}, {1280, 960, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const SurfacePtr s = renderSceneToSurface(scene, c.w, c.h);
        ASSERT_TRUE(s);
        for (const int x : {0, 1, c.w - 2, c.w - 1})
            EXPECT_EQ(blackInColumn(s.get(), x), 2 * c.barRows) << "column " << x;
        if (c.barRows == 0) continue;
        EXPECT_EQ(blackInRow(s.get(), 0), c.w);
        EXPECT_EQ(blackInRow(s.get(), c.barRows - 1), c.w);
        EXPECT_EQ(blackInRow(s.get(), c.barRows), 0);
        EXPECT_EQ(blackInRow(s.get(), c.h - c.barRows - 1), 0);
        EXPECT_EQ(blackInRow(s.get(), c.h - 1), c.w);
    }
}

TEST_F(WideScreenBattle, TheAttackButtonTakesTheTapWhereAWideScreenDrawsIt) {
    savePlayer(HeroJob::Knight);
    load();
    Input::setScreenSize({2400.f, 1080.f});
    const float bossLife = at<BattleFieldController>("battle").nowEnemy->getThisRoleAttr().lifeValue;
    tap({1780.f, 920.f});  // where it sits on a 16:9 screen; here the life button is there
    EXPECT_GE(at<BattleFieldController>("battle").nowEnemy->getThisRoleAttr().lifeValue, bossLife);
    tap({1780.f + 480.f, 920.f});  // anchored to the right edge, 480 px further on this screen
    EXPECT_LT(at<BattleFieldController>("battle").nowEnemy->getThisRoleAttr().lifeValue, bossLife);
}

} // namespace
} // namespace orvo::testing
