/*
 * Covers the conditions under which a boss must stop acting: its own death, the hero's death, the
 * chest on screen and not being in use. It also pins down how blows and heals change life. Most
 * tests bring a boss in with fight(), set up one condition, let frames run and then look at the
 * hero's blows, the timers, the log and the aura holder. Tests that care about rolls replace the
 * failing draws with script() and close with expectOnlyScriptedRolls().
 */
#include <gtest/gtest.h>

#include "game/bosses/BossBench.h"

namespace orvo::testing {
namespace {

// Every roll fails unless a case scripts its own: no skill, no critical, no miss.
class BossStopRules : public BossBench {
protected:
    // The failing draws come after the base SetUp, which resets Calculator's statics.
    void SetUp() override {
        BossBench::SetUp();
        failEveryRoll();
    }

    // Fills the boss's energy to its ceiling, which earns the reward and holds its aura.
    static void fillEnergy(BossTemplate& boss) {
        for (int i = 0; i < 25; ++i) boss.increaseEnergyBtn();
    }
    // One uncritical blow that costs exactly `lost` life (the boss's defence added back).
    void hit(BossTemplate& boss, float lost) { boss.takeDamage(lost + boss.attr.def, 0, 0); }
};

TEST_F(BossStopRules, ABlowThatEmptiesLifeKillsAndCleansTheBossLog) {
    BOSS01& boss = fight<BOSS01>();
    boss.attr.lifeValue = 10;
    hit(boss, 9);
    EXPECT_FALSE(boss.isDeath());
    EXPECT_EQ(boss.attr.lifeValue, 1);
    EXPECT_FLOAT_EQ(lifeBar(), 1.f / 500.f);
    EXPECT_EQ(bossWords().back(), "HP -9");

    // Five points against the 1 life left would give -4; life has to stop at 0.
    hit(boss, 5);
    EXPECT_TRUE(boss.isDeath());
    EXPECT_EQ(boss.attr.lifeValue, 0) << "never below 0";
    EXPECT_EQ(lifeBar(), 0.f);
    EXPECT_TRUE(bossWords().empty()) << "the dead boss's column is cleaned";
}

TEST_F(BossStopRules, ADeadBossIgnoresBlowsHealsEnergyAndItsTimers) {
    BOSS04& boss = fight<BOSS04>();
    // Exactly boss 4's full life: the blow is 4000 + 20 defence, and the 20 is taken off again.
    hit(boss, 4000);
    ASSERT_TRUE(boss.isDeath());
    // With an empty script any roll would have to come from the generator, and
    // expectOnlyScriptedRolls would see its state change.
    script({});

    hit(boss, 100);
    boss.increaseLifeBtn();
    boss.increaseEnergyBtn();
    boss.attackBtn();
    boss.attack(*hero, 90);
    // Two seconds, well past the first attack, heal and energy frames of a living boss 4 (7, 39
    // and 8).
    step(64);
    EXPECT_EQ(boss.attr.lifeValue, 0);
    EXPECT_EQ(boss.attr.energyValue, 0);
    EXPECT_TRUE(hero->blows.empty());
    EXPECT_TRUE(bossWords().empty());
    expectOnlyScriptedRolls();  // none
}

TEST_F(BossStopRules, EveryBlowCostsAtLeastOneLife) {
    BOSS11& boss = fight<BOSS11>();
    // Boss 11 has 50 defence, so neither this blow nor the next would get through; each still
    // costs 1.
    boss.takeDamage(1, 0, 0);
    boss.takeDamage(0, 0, 0);
    // The draws are taken in the order critical, miss, then a roll at 70. The 1 in the middle
    // turns the blow into a miss, which brings 1000 damage and 50 extra down to 1.
    script({fail(0), 1, fail(70)});  // a miss
    boss.takeDamage(1000, 0, 50);
    expectOnlyScriptedRolls();
    EXPECT_EQ(boss.attr.lifeValue, 46000 - 3);
    EXPECT_EQ(bossWords(), (std::vector<std::string>{"HP -1", "HP -1", "HP -1"}));
}

TEST_F(BossStopRules, ABlowIsResolvedWithTheAttackersCriticalChanceAndTheBossDefence) {
    BOSS01& boss = fight<BOSS01>();
    script({pass(33), kNoMiss, fail(70)});
    boss.takeDamage(100, 33, 4);  // critical: 2 x 100 - def 1, plus 4 extra
    expectOnlyScriptedRolls();
    EXPECT_EQ(boss.attr.lifeValue, 500 - 203);
    script({fail(33), kNoMiss, fail(70)});
    boss.takeDamage(100, 33, 4);  // 100 - 1 + 4
    expectOnlyScriptedRolls();
    EXPECT_EQ(boss.attr.lifeValue, 500 - 203 - 103);
    // 500 - 203 - 103 leaves 194.
    EXPECT_FLOAT_EQ(lifeBar(), 194.f / 500.f);
}

TEST_F(BossStopRules, AHealBelowTheCeilingClampsToItAndLogsTheRate) {
    BOSS03& boss = fight<BOSS03>();
    // 1790 + 20 would be 1810, so life stops at 1800. The log still shows the full rate of 20, not
    // the 10 gained.
    boss.attr.lifeValue = 1790;
    boss.increaseLifeBtn();
    EXPECT_EQ(boss.attr.lifeValue, 1800);
    EXPECT_EQ(lifeBar(), 1.f);
    EXPECT_EQ(bossWords().back(), "HP +20");
    boss.increaseLifeBtn();
    EXPECT_EQ(bossWords().size(), 1u) << "no line at full life";
}

TEST_F(BossStopRules, NothingHappensWhileTheBossIsNotInUse) {
    BOSS01& boss = fight<BOSS01>();
    boss.isUseThisBoss = false;
    step(64);
    EXPECT_TRUE(hero->blows.empty());
    EXPECT_EQ(boss.attr.energyValue, 0);
    EXPECT_EQ(boss.atkTimer, 0);
}

// Out of the fight a boss sleeps; brought back in, its timers run from the next frame as before.
TEST_F(BossStopRules, ABossBroughtBackIntoTheFightRunsItsTimersAgain) {
    BOSS01& boss = fight<BOSS01>();
    boss.isUseThisBoss = false;
    step(64);
    ASSERT_TRUE(boss.asleep());
    boss.useThisBoss();
    // Ten frames stay short of the attack on frame 16, so the timer still holds the whole time
    // since the return, 10/32 = 0.3125 s.
    step(10);
    EXPECT_FALSE(boss.asleep());
    EXPECT_FLOAT_EQ(boss.atkTimer, 10 * kDelta);
}

TEST_F(BossStopRules, WhileTheChestShowsNoBossActsAndNoTimerAdvances) {
    BOSS01& boss = fight<BOSS01>();
    // Ten frames include the energy step on frame 8 but not the attack on frame 16.
    step(10);
    UIController::isShowNextRankInfo = true;
    step(100);
    EXPECT_TRUE(hero->blows.empty());
    EXPECT_FLOAT_EQ(boss.atkTimer, 10 * kDelta);
    EXPECT_EQ(boss.attr.energyValue, 4 * 1) << "one energy step before the chest";

    UIController::isShowNextRankInfo = false;
    // 10 + 5 makes 15 counted frames, one short of the attack; the next step is the 16th.
    step(5);
    EXPECT_TRUE(hero->blows.empty());
    step(1);
    EXPECT_EQ(hero->blows.size(), 1u) << "the interval goes on where it stopped";
}

TEST_F(BossStopRules, AHeroDeathFreezesTheBossAndStopsItsAura) {
    BOSS02& boss = fight<BOSS02>();
    fillEnergy(boss);
    ASSERT_EQ(effects_->auraHolder(2), &boss);
    hero->dead = true;
    step(64);
    EXPECT_TRUE(hero->blows.empty());
    EXPECT_EQ(effects_->auraHolder(2), nullptr);
    EXPECT_FALSE(effects_->isPlayMaxE02);
}

TEST_F(BossStopRules, ABossThatFallsWithItsAuraUpLetsGoOfItWhileItsChestShows) {
    BOSS02& boss = fight<BOSS02>();
    fillEnergy(boss);
    ASSERT_EQ(effects_->auraHolder(2), &boss);
    hit(boss, 4000);
    ASSERT_TRUE(boss.isDeath());
    // The chest flag holds the timers still, but the aura of a fallen boss must be released all
    // the same.
    UIController::isShowNextRankInfo = true;
    step(64);
    EXPECT_EQ(effects_->auraHolder(2), nullptr);
    EXPECT_FALSE(effects_->isPlayMaxE02);
    EXPECT_TRUE(bossWords().empty()) << "no aura restarts logged for the dead boss";
}

TEST_F(BossStopRules, AFallenBossStopsOnlyItsOwnAuraNotTheOneALaterBossShows) {
    const struct {
        int fallen, next, aura;
    } cases[] = {{3, 5, 3}, {7, 8, 7}, {7, 10, 7}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // The two branches have unrelated types, so one is cast to the base to give the
        // conditional a common type. Only the chosen branch runs, and only that boss is added.
        BossTemplate& fallen = c.fallen == 3 ? static_cast<BossTemplate&>(add<BOSS03>()) : add<BOSS07>();
        BossTemplate& next = c.next == 5 ? static_cast<BossTemplate&>(add<BOSS05>())
                             : c.next == 8 ? static_cast<BossTemplate&>(add<BOSS08>())
                                           : add<BOSS10>();
        failEveryRoll();
        // One frame builds both records; only then can a boss be brought in and its energy filled.
        step();
        fallen.useThisBoss();
        fillEnergy(fallen);
        ASSERT_EQ(effects_->auraHolder(c.aura), &fallen);
        hit(fallen, 1e6f);
        step();
        EXPECT_EQ(effects_->auraHolder(c.aura), nullptr) << "a boss that falls lets its own aura go";

        next.useThisBoss();  // the fallen boss keeps its flag raised
        fillEnergy(next);
        // Both bosses have their flags up for these 64 frames, so a fallen boss that kept clearing
        // the shared aura would take it from its successor here.
        step(64);
        EXPECT_EQ(effects_->auraHolder(c.aura), &next) << c.fallen << " -> " << c.next;
        EXPECT_TRUE(next.isEnergyMax);
    }
}

} // namespace
} // namespace orvo::testing
