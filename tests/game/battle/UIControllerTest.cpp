/*
 * Calls UIController's static functions and reads the outcome back from the loaded scene, finding
 * objects and components by path. The next-rank step has two forms, one handed to a treasure box
 * and one run as a countdown. Both share the static flag isShowNextRankInfo, which outlives a
 * scene, so several tests follow when it is raised and lowered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/UIController.h"
#include "game/combat/RoleAttribute.h"

namespace orvo::testing {
namespace {

class Hud : public BattleStage {
protected:
    // The bar name is the middle of the path: "hero/lifeBar" reads hud/hero/lifeBar/fill.
    float fill(const char* bar) const { return at<Image>(std::string("hud/") + bar + "/fill").fillAmount; }
    const std::string& panelText() const { return at<Text>("hud/mainInfo/text").text; }
    bool shown(const char* path) const { return object(path).activeSelf(); }
};

TEST_F(Hud, FirstFrameHidesThePanelAndItsButtonAndEmptiesItsText) {
    load(false);
    // The panel, its button and its text start as the opposite of what is expected, so the checks
    // pass only if they are reset afterwards.
    object("hud/mainInfo").setActive(true);
    object("hud/mainInfo/reStartBtn").setActive(true);
    at<Text>("hud/mainInfo/text").text = "from the scene";
    step();
    EXPECT_FALSE(shown("hud/mainInfo"));
    EXPECT_FALSE(shown("hud/mainInfo/reStartBtn"));
    EXPECT_EQ(panelText(), "");
    EXPECT_EQ(UIController::me, &at<UIController>("battle"));
}

TEST_F(Hud, LifeIsClampedIntoTheRecordAndShownOnItsBar) {
    // Life is held between 0 and the maximum, and the bar shows the clamped life divided by that
    // maximum: 650 of 500 becomes 500 and fills 1, 125 of 500 fills 0.25. With a maximum of 0 the
    // bar must read 0, not the result of a division by zero.
    const struct {
        float life, max;
        float clamped, bar;
    } cases[] = {{-5, 500, 0, 0}, {650, 500, 500, 1}, {125, 500, 125, 0.25f}, {0, 500, 0, 0}, {10, 0, 0, 0}};
    load();
    for (const auto& c : cases) {
        RoleAttribute hero, boss, other;
        hero.lifeValue = boss.lifeValue = other.lifeValue = c.life;
        hero.maxLifeValue = boss.maxLifeValue = other.maxLifeValue = c.max;
        // No row expects 0.5, so a bar left unwritten or written by the wrong update shows up.
        UIController::setHeroLifeBar(0.5f);
        UIController::setBossLifeBar(0.5f);

        UIController::updateHeroLife(hero);
        EXPECT_EQ(hero.lifeValue, c.clamped);
        EXPECT_EQ(fill("hero/lifeBar"), c.bar) << c.life << "/" << c.max;
        EXPECT_EQ(fill("boss/lifeBar"), 0.5f);

        UIController::updateBossLife(boss);
        EXPECT_EQ(boss.lifeValue, c.clamped);
        EXPECT_EQ(fill("boss/lifeBar"), c.bar) << c.life << "/" << c.max;

        UIController::checkAttr(other);
        EXPECT_EQ(other.lifeValue, c.clamped);
    }
}

TEST_F(Hud, EachBarSetterFillsOnlyItsBar) {
    const struct {
        void (*set)(float);
        const char* bar;
    } cases[] = {{&UIController::setHeroLifeBar, "hero/lifeBar"},
                 {&UIController::setBossLifeBar, "boss/lifeBar"},
                 {&UIController::setHeroEnergyBar, "hero/energyBar"},
                 {&UIController::setBossEnergyBar, "boss/energyBar"}};
    const char* bars[] = {"hero/lifeBar", "boss/lifeBar", "hero/energyBar", "boss/energyBar"};
    for (const auto& c : cases) {
        load();
        // After one setter writes 0.3, the three other bars must still read this 0.5.
        for (const char* b : bars) at<Image>(std::string("hud/") + b + "/fill").fillAmount = 0.5f;
        c.set(0.3f);
        for (const char* b : bars) EXPECT_EQ(fill(b), std::string(b) == c.bar ? 0.3f : 0.5f) << c.bar << " " << b;
    }
}

TEST_F(Hud, LevelsAndLifeMarkers) {
    load();
    UIController::setHeroLvImg(12);
    UIController::setBossLvImg(7);
    EXPECT_EQ(at<Text>("hud/hero/portrait/level").text, "12");
    EXPECT_EQ(at<Text>("hud/boss/portrait/level").text, "7");

    // The order matters: going from one to two must light the second marker again. The last row
    // passes the raw value 3 and expects the same two markers as the row before it.
    const struct {
        HERO_LIFE life;
        std::vector<bool> lit;
    } cases[] = {{HERO_LIFE::three, {true, true, true}},
                 {HERO_LIFE::one, {true, false, false}},
                 {HERO_LIFE::two, {true, true, false}},
                 {static_cast<HERO_LIFE>(3), {true, true, false}}};
    for (const auto& c : cases) {
        UIController::herLife(c.life);
        EXPECT_EQ((std::vector<bool>{shown("hud/hero/life01"), shown("hud/hero/life02"), shown("hud/hero/life03")}),
                  c.lit)
            << static_cast<int>(c.life);
    }
}

TEST_F(Hud, RestartPanelShowsWithItsButtonAndMessage) {
    load();
    UIController::showReStart();
    EXPECT_TRUE(shown("hud/mainInfo"));
    EXPECT_TRUE(shown("hud/mainInfo/reStartBtn"));
    EXPECT_EQ(panelText(), "you need more training");

    UIController::showReStart("Congratulations !! \n You Win!!");
    EXPECT_EQ(panelText(), "Congratulations !! \n You Win!!");
    seconds(3.f);
    EXPECT_TRUE(shown("hud/mainInfo"));
}

TEST_F(Hud, NextRankStepStartsTheFallenBossesBoxAndRaisesTheFlag) {
    load();
    // Bosses are counted from 0 here, so 4 selects box5.
    UIController::showNextRankInfo(4);
    EXPECT_TRUE(shown("hud/chest"));
    EXPECT_EQ(TreasureBox::me->nowBossTreasure, BossTreasure::box5);
    EXPECT_TRUE(UIController::isShowNextRankInfo);
    seconds(5.f);
    EXPECT_TRUE(UIController::isShowNextRankInfo) << "only the box lowers it";
}

TEST_F(Hud, WithoutATreasureBoxTheNextRankStepDoesNotPauseTheFight) {
    // This scene has no TreasureBox, so nothing would lower the flag if the call raised it.
    SceneManager::loadSceneFromText("bare", R"({"format": 1, "scene": "bare",
        "objects": [{"name": "hud", "components": {"UIController": {}}}]})");
    step();
    UIController::showNextRankInfo(0);
    EXPECT_FALSE(UIController::isShowNextRankInfo);
}

TEST_F(Hud, CountdownFormCountsOncePerSecondAndClosesAtZero) {
    load();
    UIController::showNextRankInfo("next boss", 3.f, 0);
    EXPECT_TRUE(UIController::isShowNextRankInfo);
    EXPECT_TRUE(shown("hud/mainInfo"));
    EXPECT_FALSE(shown("hud/mainInfo/reStartBtn"));
    EXPECT_EQ(panelText(), "next boss..3");

    for (const char* expected : {"next boss..2", "next boss..1"}) {
        // One frame short of a second the text must not have moved on; the next frame brings the
        // tick.
        step(kFramesPerSecond - 1);
        EXPECT_NE(panelText(), expected);
        step();
        EXPECT_EQ(panelText(), expected);
        EXPECT_TRUE(UIController::isShowNextRankInfo);
        EXPECT_TRUE(shown("hud/mainInfo"));
    }
    // The last tick writes 0, hides the panel and lowers the flag, and the timers and stored
    // message are cleared with it.
    seconds(1.f);
    EXPECT_EQ(panelText(), "next boss..0");
    EXPECT_FALSE(UIController::isShowNextRankInfo);
    EXPECT_FALSE(shown("hud/mainInfo"));
    const UIController& hud = *UIController::me;
    EXPECT_EQ(hud.countMaxTimer, 0.f);
    EXPECT_EQ(hud.countTimer, 0.f);
    EXPECT_EQ(hud.infoShowNextRank, "");
}

TEST_F(Hud, ACountdownFromAFractionStillEndsAndDoesNotHoldALaterBox) {
    load();
    // Each tick takes off a whole second, so 1.5 goes to 0.5 and then passes 0 without landing on
    // it. The countdown must end at zero or below, since a test for exactly 0 would never succeed.
    UIController::showNextRankInfo("wait", 1.5f, 0);
    EXPECT_EQ(panelText(), "wait..1.5");
    seconds(1.f);
    EXPECT_EQ(panelText(), "wait..0.5");
    EXPECT_TRUE(UIController::isShowNextRankInfo);
    seconds(1.f);
    EXPECT_FALSE(UIController::isShowNextRankInfo);
    EXPECT_FALSE(shown("hud/mainInfo"));

    // The finished countdown must not lower the flag of a treasure box raised afterwards.
    UIController::showNextRankInfo(2);
    seconds(3.f);
    EXPECT_TRUE(UIController::isShowNextRankInfo);
}

TEST_F(Hud, ANewBattleStartsWithTheFightRunning) {
    // Stands for a battle that was left while its next-rank step was still open.
    UIController::isShowNextRankInfo = true;
    load();
    EXPECT_FALSE(UIController::isShowNextRankInfo);
}

} // namespace
} // namespace orvo::testing
