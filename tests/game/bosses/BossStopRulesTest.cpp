#include <gtest/gtest.h>

#include "game/bosses/BossBench.h"

namespace orvo::testing {
namespace {

class BossStopRules : public BossBench {
protected:
    ScriptedDice dice;

    // Fills the boss's energy to its ceiling, which earns the reward and holds its aura.
    static void fillEnergy(BossTemplate& boss) {
        for (int i = 0; i < 25; ++i) boss.increaseEnergyBtn();
    }
    // One uncritical blow that costs exactly `lost` life (the boss's defence added back).
    void hit(BossTemplate& boss, float lost) { boss.takeDamage(lost + boss.attr.def, 0, 0); }
};

TEST_F(BossStopRules, ABlowThatEmptiesLifeKillsAndCleansTheBossLog) {
    BOSS01& boss = fightWith<BOSS01>(dice);
    boss.attr.lifeValue = 10;
    hit(boss, 9);
    EXPECT_FALSE(boss.isDeath());
    EXPECT_EQ(boss.attr.lifeValue, 1);
    EXPECT_FLOAT_EQ(lifeBar(), 1.f / 500.f);
    EXPECT_EQ(bossWords().back(), "HP -9");

    hit(boss, 5);
    EXPECT_TRUE(boss.isDeath());
    EXPECT_EQ(boss.attr.lifeValue, 0) << "never below 0";
    EXPECT_EQ(lifeBar(), 0.f);
    EXPECT_TRUE(bossWords().empty()) << "the dead boss's column is cleaned";
}

TEST_F(BossStopRules, ADeadBossIgnoresBlowsHealsEnergyAndItsTimers) {
    BOSS04& boss = fightWith<BOSS04>(dice);
    hit(boss, 4000);
    ASSERT_TRUE(boss.isDeath());
    const std::size_t asked = dice.asked.size();

    hit(boss, 100);
    boss.increaseLifeBtn();
    boss.increaseEnergyBtn();
    boss.attackBtn();
    boss.attack(*hero, 90);
    step(64);
    EXPECT_EQ(boss.attr.lifeValue, 0);
    EXPECT_EQ(boss.attr.energyValue, 0);
    EXPECT_TRUE(hero->blows.empty());
    EXPECT_TRUE(bossWords().empty());
    EXPECT_EQ(dice.asked.size(), asked) << "no rolls either";
}

TEST_F(BossStopRules, EveryBlowCostsAtLeastOneLife) {
    BOSS11& boss = fightWith<BOSS11>(dice);
    boss.takeDamage(1, 0, 0);
    dice.script = {false};
    boss.takeDamage(0, 0, 0);
    EXPECT_EQ(boss.attr.lifeValue, 46000 - 2);
    EXPECT_EQ(bossWords(), (std::vector<std::string>{"HP -1", "HP -1"}));
}

TEST_F(BossStopRules, AHealBelowTheCeilingClampsToItAndLogsTheRate) {
    BOSS03& boss = fightWith<BOSS03>(dice);
    boss.attr.lifeValue = 1790;
    boss.increaseLifeBtn();
    EXPECT_EQ(boss.attr.lifeValue, 1800);
    EXPECT_EQ(lifeBar(), 1.f);
    EXPECT_EQ(bossWords().back(), "HP +20");
    boss.increaseLifeBtn();
    EXPECT_EQ(bossWords().size(), 1u) << "no line at full life";
}

TEST_F(BossStopRules, NothingHappensWhileTheBossIsNotInUse) {
    BOSS01& boss = fightWith<BOSS01>(dice);
    boss.isUseThisBoss = false;
    step(64);
    EXPECT_TRUE(hero->blows.empty());
    EXPECT_EQ(boss.attr.energyValue, 0);
    EXPECT_EQ(boss.atkTimer, 0);
}

TEST_F(BossStopRules, WhileTheChestShowsNoBossActsAndNoTimerAdvances) {
    BOSS01& boss = fightWith<BOSS01>(dice);
    step(10);
    UIController::isShowNextRankInfo = true;
    step(100);
    EXPECT_TRUE(hero->blows.empty());
    EXPECT_FLOAT_EQ(boss.atkTimer, 10 * kDelta);
    EXPECT_EQ(boss.attr.energyValue, 4 * 1) << "one energy step before the chest";

    UIController::isShowNextRankInfo = false;
    step(5);
    EXPECT_TRUE(hero->blows.empty());
    step(1);
    EXPECT_EQ(hero->blows.size(), 1u) << "the interval goes on where it stopped";
}

TEST_F(BossStopRules, AHeroDeathFreezesTheBossAndStopsItsAura) {
    BOSS02& boss = fightWith<BOSS02>(dice);
    fillEnergy(boss);
    ASSERT_EQ(effects_->auraHolder(2), &boss);
    hero->dead = true;
    step(64);
    EXPECT_TRUE(hero->blows.empty());
    EXPECT_EQ(effects_->auraHolder(2), nullptr);
    EXPECT_FALSE(effects_->isPlayMaxE02);
}

TEST_F(BossStopRules, AFallenBossStopsOnlyItsOwnAuraNotTheOneALaterBossShows) {
    const struct {
        int fallen, next, aura;
    } cases[] = {{3, 5, 3}, {7, 8, 7}, {7, 10, 7}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        BossTemplate& fallen = c.fallen == 3 ? static_cast<BossTemplate&>(add<BOSS03>()) : add<BOSS07>();
        BossTemplate& next = c.next == 5 ? static_cast<BossTemplate&>(add<BOSS05>())
                             : c.next == 8 ? static_cast<BossTemplate&>(add<BOSS08>())
                                           : add<BOSS10>();
        fallen.useDice(dice);
        next.useDice(dice);
        step();
        fallen.isUseThisBoss = true;
        fillEnergy(fallen);
        ASSERT_EQ(effects_->auraHolder(c.aura), &fallen);
        hit(fallen, 1e6f);
        step();
        EXPECT_EQ(effects_->auraHolder(c.aura), nullptr) << "a boss that falls lets its own aura go";

        next.isUseThisBoss = true;  // the fallen boss keeps its flag raised
        fillEnergy(next);
        step(64);
        EXPECT_EQ(effects_->auraHolder(c.aura), &next) << c.fallen << " -> " << c.next;
        EXPECT_TRUE(next.isEnergyMax);
    }
}

} // namespace
} // namespace orvo::testing
