// The back key's question in the real battle scene: while it is open the fight waits as it does
// behind the pause panel, its own buttons still answer, and the screen is kept awake only while
// the fight's time runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/GamePause.h"
#include "game/combat/RoleAttribute.h"
#include "support/ScenePackages.h"

namespace orvo::testing {
namespace {

constexpr const char* kQuestion = "hud/quitPanel";
constexpr const char* kPausePanel = "hud/pausePanel";

class QuestionPause : public BattleStage {
protected:
    // What the fight changes as it goes.
    struct Fight {
        double gameTime;
        std::string clock;
        float heroLife, heroEnergy, bossLife, bossEnergy;
        bool operator==(const Fight&) const = default;
    };
    Fight fight() const {
        const RoleAttribute& h = BattleFieldController::getNowHero()->getThisRoleAttr();
        const RoleAttribute& b = BattleFieldController::getNowBoss()->getThisRoleAttr();
        return {Time::time(), at<Text>("hud/rankAndTime/time").text, h.lifeValue, h.energyValue, b.lifeValue,
                b.energyValue};
    }

    // A battle that has been fought for a few seconds, with a hero the boss cannot fell soon.
    void battleUnderWay() {
        savePlayer(HeroJob::Knight);
        load();
        RoleAttribute& hero = BattleFieldController::getNowHero()->getThisRoleAttr();
        hero.lifeValue = hero.maxLifeValue = 100000.f;
        seconds(2.f);
    }

    bool shown(const std::string& path) const { return object(path).activeInHierarchy(); }
    // The hero loses life to the boss within the given time once the fight runs.
    bool heroIsHitWithin(float s) {
        const float before = BattleFieldController::getNowHero()->getThisRoleAttr().lifeValue;
        return runUntil([&] { return BattleFieldController::getNowHero()->getThisRoleAttr().lifeValue != before; },
                        static_cast<int>(s * kFramesPerSecond));
    }
};

TEST_F(QuestionPause, TheBackKeysQuestionHoldsTheFightAndFightOnGoesBackToIt) {
    battleUnderWay();
    ASSERT_TRUE(GamePause::holdsScreenAwake());
    pressKey(Key::Back);
    ASSERT_TRUE(shown(kQuestion));
    EXPECT_EQ(at<Text>("hud/quitPanel/plate/text").text, "Leave the battle for the kingdom?");
    EXPECT_FALSE(shown(kPausePanel)) << "the question is the only panel";
    EXPECT_FALSE(GamePause::holdsScreenAwake());

    const Fight held = fight();
    seconds(6.f);
    // Neither a key nor a tap beside the question answers it or reaches the fight.
    pressKey(Key::K);
    pressKey(Key::Space);
    tap({200.f, 200.f});
    EXPECT_EQ(fight(), held);
    EXPECT_TRUE(shown(kQuestion));
    EXPECT_TRUE(at<GamePause>("pause").isHeldForQuestion());

    tapObject("hud/quitPanel/plate/cancelBtn");
    EXPECT_FALSE(shown(kQuestion));
    EXPECT_FALSE(shown(kPausePanel));
    EXPECT_TRUE(GamePause::holdsScreenAwake());
    EXPECT_EQ(SceneManager::activeScene()->name(), "battle");
    seconds(1.5f);
    EXPECT_GT(Time::time(), held.gameTime);
    EXPECT_NE(at<Text>("hud/rankAndTime/time").text, held.clock);
    EXPECT_TRUE(heroIsHitWithin(6.f)) << "the boss fights again";
}

TEST_F(QuestionPause, LeaveGoesToTheKingdomWithTheClockRunningThere) {
    battleUnderWay();
    test::installBuiltPackages();
    pressKey(Key::Back);
    const double heldAt = Time::time();
    tapObject("hud/quitPanel/plate/okBtn");
    ASSERT_TRUE(runUntil([&] { return SceneManager::activeScene()->name() == "kingdom"; }, kFramesPerSecond));
    EXPECT_FALSE(GamePause::holdsScreenAwake());
    EXPECT_EQ(Time::timeScale(), 1.f);
    seconds(1.f);
    EXPECT_GT(Time::time(), heldAt);
}

// However the fight was standing when the question came, answering it goes back to a running fight.
TEST_F(QuestionPause, TheQuestionHoldsThroughOtherPausesAndFightOnResumes) {
    struct Case {
        const char* what;
        std::function<void()> before, during;
    } const cases[] = {
        {"asked while the pause panel was up", [] { Input::queueKey(Key::P, true); }, [] {}},
        {"the window loses the focus meanwhile", [] {}, [] { Input::queueFocusLost(); }},
        {"the pause key meanwhile", [] {}, [] { Input::queueKey(Key::P, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneManager::unloadAll();
        resetRunStatics();
        Time::reset();
        battleUnderWay();
        c.before();
        step();
        Input::reset();
        pressKey(Key::Back);
        ASSERT_TRUE(shown(kQuestion));
        c.during();
        step();
        Input::reset();
        const Fight held = fight();
        seconds(3.f);
        EXPECT_EQ(fight(), held);
        EXPECT_FALSE(shown(kPausePanel));

        tapObject("hud/quitPanel/plate/cancelBtn");
        EXPECT_FALSE(shown(kQuestion));
        EXPECT_FALSE(shown(kPausePanel));
        seconds(1.f);
        EXPECT_GT(Time::time(), held.gameTime);
    }
}

TEST_F(QuestionPause, BetweenABosssDeathAndTheNextBossTheBackKeyIsIgnored) {
    battleUnderWay();
    felledByNextBlow();
    step();
    const double before = Time::time();
    pressKey(Key::Back);
    EXPECT_FALSE(shown(kQuestion));
    EXPECT_FALSE(at<GamePause>("pause").isHeldForQuestion());
    seconds(1.f);
    EXPECT_GT(Time::time(), before);
}

TEST_F(QuestionPause, TheScreenIsKeptAwakeOnlyWhileTheFightsTimeRuns) {
    battleUnderWay();
    EXPECT_TRUE(GamePause::holdsScreenAwake()) << "fighting";
    pressKey(Key::P);
    EXPECT_FALSE(GamePause::holdsScreenAwake()) << "paused";
    pressKey(Key::K);
    ASSERT_FALSE(at<GamePause>("pause").isPaused());
    EXPECT_TRUE(GamePause::holdsScreenAwake()) << "resumed";
    Input::queueFocusLost();
    step();
    EXPECT_FALSE(GamePause::holdsScreenAwake()) << "the window left";
    pressKey(Key::K);
    EXPECT_TRUE(GamePause::holdsScreenAwake()) << "back";
    SceneManager::unloadAll();
    EXPECT_FALSE(GamePause::holdsScreenAwake()) << "the battle left";
}

} // namespace
} // namespace orvo::testing
