/*
 * Holds all eleven bosses to one hand-written table of stats, interval frames and rewards. Every
 * test loops over the table and hands its checks to withBoss, which rebuilds the bench for one
 * boss and makes its rolls fail. A boss has no record until its first frame has run, so the checks
 * call step() before they use its attributes. The blows are read from the probe hero, the words
 * from the boss log and the fill levels from the HUD bars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/bosses/BossBench.h"

namespace orvo::testing {
namespace {

// What a player meets in each boss, written out here rather than read back from the game's table.
struct BossCase {
    int number;
    float atk, def, critical, maxLife, regen;
    // A value of 39 means the action is still absent after 38/32 = 1.1875 s and present after
    // 39/32 = 1.21875 s.
    int attackFrame, healFrame, energyFrame;  // first frame (1/32 s each) on which the interval is reached
    float extraDamage;
    float rewardAtk, rewardDef;
    // Bosses can share an aura number: 3 and 5 both use 3, and 7 to 10 all use 7.
    int aura;
};

// clang-format off
const BossCase kBosses[] = {
    { 1,   8,  1, 10,   500,  2, 16, 39,  8,  1,  1,  1, 1},
    { 2,  12,  7, 10,   880,  5, 13, 36,  8,  3,  1,  1, 2},
    { 3,  38, 20, 15,  1800, 20,  8, 58, 13,  5,  1,  1, 3},
    { 4,  65, 20, 35,  4000,  8,  7, 39,  8, 10,  1,  1, 4},
    { 5,  95, 35, 30,  5500, 12, 13, 36, 32, 11, 30,  8, 3},
    { 6,  70, 18, 20,  6000,  2, 16, 39,  8, 15,  2,  2, 6},
    { 7,  85, 20, 40, 10000, 10, 16, 32,  8, 16,  1,  5, 7},
    { 8,  65, 35, 50,  8000, 20, 10, 39,  8, 19, 20, 10, 7},
    { 9,  95, 75, 75,  9500, 10, 16, 39,  8, 20,  1,  1, 7},
    {10, 125, 75, 30, 19000, 25, 16, 39,  8, 21, 10, 10, 7},
    {11, 105, 50, 40, 46000, 35, 10, 32,  8, 25, 20, 20, 5},
};
// clang-format on

class BossRows : public BossBench {
protected:
    // Runs `body` on a fresh bench holding only boss `number`.
    void withBoss(int number, const std::function<void(BossTemplate&)>& body) {
        // gtest calls SetUp once per test, but the tests loop over eleven bosses, so the scene is
        // torn down and built again here. The bench pointers such as hero and ui_ change with it;
        // read them inside the body and keep none from an earlier boss.
        TearDown();
        SetUp();
        BossTemplate* boss = nullptr;
        switch (number) {
        case 1: boss = &add<BOSS01>(); break;
        case 2: boss = &add<BOSS02>(); break;
        case 3: boss = &add<BOSS03>(); break;
        case 4: boss = &add<BOSS04>(); break;
        case 5: boss = &add<BOSS05>(); break;
        case 6: boss = &add<BOSS06>(); break;
        case 7: boss = &add<BOSS07>(); break;
        case 8: boss = &add<BOSS08>(); break;
        case 9: boss = &add<BOSS09>(); break;
        case 10: boss = &add<BOSS10>(); break;
        // The table ends at 11, so default stands for boss 11; a new row needs a case of its own
        // or it would silently test BOSS11.
        default: boss = &add<BOSS11>(); break;
        }
        failEveryRoll();  // no skill gets in the way
        body(*boss);
    }
};

TEST_F(BossRows, FirstFrameBuildsTheRecordActsAsBossOneAndHidesTheFigure) {
    for (const BossCase& c : kBosses) {
        withBoss(c.number, [&](BossTemplate& boss) {
            // The bars and the role get wrong values first, so the checks below pass only if the
            // first frame really overwrites them.
            ui_->bossLifeBar->fillAmount = 0.3f;
            ui_->bossEnergyBar->fillAmount = 0.7f;
            boss.setMeRole(ROLE::BOSS_09);
            step();
            const RoleAttribute& a = boss.getThisRoleAttr();
            SCOPED_TRACE("boss " + std::to_string(c.number));
            EXPECT_EQ(a.atk, c.atk);
            EXPECT_EQ(a.def, c.def);
            EXPECT_EQ(a.criticalProbability, c.critical);
            EXPECT_EQ(a.maxLifeValue, c.maxLife);
            EXPECT_EQ(a.lifeValue, c.maxLife);
            EXPECT_EQ(a.lifeGenerationRate, c.regen);
            EXPECT_EQ(a.energyValue, 0.f);
            EXPECT_EQ(a.maxEnergyValue, 100.f);
            EXPECT_EQ(a.missRate, 0.f);
            EXPECT_EQ(a.additionalDef, 0.f);
            EXPECT_EQ(a.additionalDamage, 0.f);
            // Compares addresses: the getter must hand out the boss's own record, not a copy.
            EXPECT_EQ(&a, &boss.attr);
            EXPECT_EQ(boss.bossName, ROLE::BOSS_01);
            EXPECT_FALSE(boss.bossRoleObj->activeSelf());
            EXPECT_EQ(lifeBar(), 1.f);
            EXPECT_EQ(energyBar(), 0.f);
            EXPECT_FALSE(boss.isUseThisBoss);
            EXPECT_FALSE(boss.isDeath());
        });
    }
}

TEST_F(BossRows, EachIntervalFirstFiresOnTheFrameThatReachesIt) {
    for (const BossCase& c : kBosses) {
        withBoss(c.number, [&](BossTemplate& boss) {
            // This frame only builds the record. The boss joins the fight after it, so frame 1 of
            // the loop below is the first one its timers count.
            step();
            boss.useThisBoss();
            boss.attr.lifeValue = c.maxLife / 2.f;  // room for heals
            int attackAt = 0, healAt = 0, energyAt = 0;
            // Sixty frames cover the latest entry in the table, boss 3's heal on frame 58.
            for (int frame = 1; frame <= 60; ++frame) {
                const float life = boss.attr.lifeValue;
                step();
                // Zero means "not seen yet", as frames count from 1. Only the first occurrence is
                // kept, and an action that never comes leaves 0 and fails the comparison.
                if (!attackAt && !hero->blows.empty()) attackAt = frame;
                // A heal adds exactly the regeneration rate (boss 5's skill heals 25 on its attack frames).
                if (!healAt && boss.attr.lifeValue - life == c.regen) healAt = frame;
                if (!energyAt && boss.attr.energyValue > 0.f) energyAt = frame;
            }
            SCOPED_TRACE("boss " + std::to_string(c.number));
            EXPECT_EQ(attackAt, c.attackFrame);
            EXPECT_EQ(healAt, c.healFrame);
            EXPECT_EQ(energyAt, c.energyFrame);
        });
    }
}

TEST_F(BossRows, EveryBlowCarriesTheAttackTheCriticalChanceAndTheBossExtraDamage) {
    for (const BossCase& c : kBosses) {
        withBoss(c.number, [&](BossTemplate& boss) {
            step();
            boss.attackBtn();
            SCOPED_TRACE("boss " + std::to_string(c.number));
            // A boss may land several blows per attack, so the count is a minimum and only the
            // first blow is held to the plain attack value. A failed ASSERT leaves just this
            // lambda, and the loop goes on with the next boss.
            ASSERT_GE(hero->blows.size(), 1u);
            EXPECT_EQ(hero->blows[0].damage, c.atk);
            EXPECT_EQ(hero->blows[0].criticalProbability, c.critical);
            for (const ProbeHero::Blow& b : hero->blows) EXPECT_EQ(b.additionalDamage, c.extraDamage);
            EXPECT_EQ(bossWords().front(), "cause " + std::to_string(static_cast<int>(c.atk)) + " dmg");
        });
    }
}

TEST_F(BossRows, TwentyFiveEnergyStepsEarnTheRewardOnceAndHoldTheBossAura) {
    for (const BossCase& c : kBosses) {
        withBoss(c.number, [&](BossTemplate& boss) {
            step();
            // One step adds 4 energy: 24 steps give 96, just short of the ceiling, and the 25th
            // reaches 100.
            for (int i = 0; i < 24; ++i) boss.increaseEnergyBtn();
            SCOPED_TRACE("boss " + std::to_string(c.number));
            EXPECT_EQ(boss.attr.energyValue, 96.f);
            EXPECT_FALSE(boss.isEnergyMax);
            EXPECT_FLOAT_EQ(energyBar(), 0.96f);
            EXPECT_EQ(effects_->auraHolder(c.aura), nullptr);

            boss.increaseEnergyBtn();
            EXPECT_TRUE(boss.isEnergyMax);
            EXPECT_EQ(boss.attr.atk, c.atk + c.rewardAtk);
            EXPECT_EQ(boss.attr.def, c.def + c.rewardDef);
            EXPECT_EQ(effects_->auraHolder(c.aura), &boss);
            EXPECT_EQ(bossWords().back(), "Energy Max");
            EXPECT_EQ(energyBar(), 1.f);

            // At the ceiling, further steps must change nothing; a reward paid twice would lift
            // boss 5's attack from 125 to 155.
            for (int i = 0; i < 5; ++i) boss.increaseEnergyBtn();
            EXPECT_EQ(boss.attr.energyValue, 100.f);
            EXPECT_EQ(boss.attr.atk, c.atk + c.rewardAtk) << "the reward comes once";
            EXPECT_EQ(bossWords().back(), "Energy Max") << "no further energy lines at the ceiling";
        });
    }
}

} // namespace
} // namespace orvo::testing
