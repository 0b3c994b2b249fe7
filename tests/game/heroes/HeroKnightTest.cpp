/*
 * Checks the knight hero's record, skills, life, energy, death and life text against exact
 * numbers. Scripted draws are positional: an attack rolls skill 3, then skill 5, while a blow
 * rolls critical, miss, reduction and counter, then the hit animation, or the revival if it kills.
 * Adding or moving a roll in the hero therefore breaks the draw lists here. Without skill points
 * the knight has 400 life, attack 8 and defence 6, and many expected values are built on these.
 * Some tables build a new hero per row; others change one hero row by row, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/heroes/HeroSkillFixture.h"

namespace orvo::test {
namespace {

using Stage = HeroSkillFixture<HeroKnight>;
using Strings = std::vector<std::string>;

class KnightTest : public Stage {};

TEST_F(KnightTest, CreationBuildsBaseAndSkillsOneAndTwoTheFirstFrameAddsLookAndEquipment) {
    points({10, 5, 0, 0, 0, 0});
    DataController::setHeroRole(11);  // def 15, life 180
    HeroKnight& k = build(false);
    const RoleAttribute& a = k.attr;
    EXPECT_EQ(HeroKnight::me, &k);
    EXPECT_FLOAT_EQ(a.maxLifeValue, 500.f);
    EXPECT_FLOAT_EQ(a.lifeValue, 500.f);
    EXPECT_FLOAT_EQ(a.atk, 13.f);
    EXPECT_FLOAT_EQ(a.def, 7.f);
    EXPECT_FLOAT_EQ(a.lifeGenerationRate, 6.5f);
    EXPECT_FLOAT_EQ(a.missRate, 0.f);
    EXPECT_FLOAT_EQ(a.energyValue, 0.f);
    EXPECT_FLOAT_EQ(energyBar->fillAmount, 0.f);
    EXPECT_FLOAT_EQ(lifeBar->fillAmount, 1.f);
    EXPECT_EQ(figuresShown(), (std::array{false, false, false}));

    // The first frame adds the look: life 500 + 180 = 680 and defence 7 + 15 = 22. The miss rate
    // moves from 0 to 1, which is why a draw of kMisses, 1, counts as a miss in the tests below.
    frame();
    EXPECT_FLOAT_EQ(a.maxLifeValue, 680.f);
    EXPECT_FLOAT_EQ(a.lifeValue, 680.f);
    EXPECT_FLOAT_EQ(a.def, 22.f);
    EXPECT_FLOAT_EQ(a.atk, 13.f);
    EXPECT_FLOAT_EQ(a.missRate, 1.f);
    EXPECT_FLOAT_EQ(a.additionalDamage, 1.f);
    EXPECT_FLOAT_EQ(a.additionalDef, 1.f);
    EXPECT_FLOAT_EQ(a.atkSpeed, 1.f);
    EXPECT_FLOAT_EQ(a.energyValue, 1.f);
    EXPECT_FLOAT_EQ(a.maxEnergyValue, 100.f);
    EXPECT_EQ(k.getEnergyRenerationRate(), 4);
    EXPECT_EQ(HeroKnight::hp, "680/680");
    EXPECT_EQ(&HeroKnight::getThisAttr(), &k.attr);
    EXPECT_EQ(&k.getThisRoleAttr(), &k.attr);
}

TEST_F(KnightTest, TheRecordFollowsTheSavedJobNotTheComponent) {
    // A knight component with the fighter job saved gets the fighter's 250 life and attack 12
    // instead of 400 and 8.
    HeroKnight& k = build(false, HeroJob::Fighter);
    EXPECT_FLOAT_EQ(k.attr.maxLifeValue, 250.f);
    EXPECT_FLOAT_EQ(k.attr.atk, 12.f);
}

using ChanceCase = test::ChanceCase<HeroKnight>;

class KnightChance : public Stage, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(KnightChance, FiresExactlyAtItsChance) { expectFiresExactlyAtItsChance(*this, GetParam()); }

// The fifth draw goes to the revival, in the place where a surviving hero rolls the hit animation.
// The blow has to kill, or that draw would decide something else.
void lethalBlow(Stage& s, int reviveDraw) {
    s.hero->attr.lifeValue = 1.f;
    s.withDraws({kFails, kHits, kFails, kFails, reviveDraw}, [&] { s.hero->takeDamage(1000.f, 0.f, 0.f); });
}
void blowWithReduction(Stage& s, int draw) {
    s.withDraws({kFails, kHits, draw, kFails, kFails}, [&] { s.hero->takeDamage(100.f, 0.f, 0.f); });
}
void energyPressBelowFullLife(Stage& s, int draw) {
    s.hero->attr.lifeValue = 100.f;
    s.withDraws({draw}, [&] { s.hero->increaseEnergyBtn(); });
}
bool reduced(Stage& s) { return s.hero->reduceDamagePercent < 1.f; }
bool healed(Stage& s) { return s.hero->attr.lifeValue > 100.f; }

// Skill 6 has a separate chance for each use: with 95 points the reduction fires at 8 and the
// energy heal at 85. With 47 points the reduction gets 4, the whole part of 4.7, so a draw of 4
// fires and 5 does not.
INSTANTIATE_TEST_SUITE_P(
    Knight, KnightChance,
    ::testing::Values(
        ChanceCase{"skill2_life_button_p2", {0, 30, 0, 0, 0, 0}, 30,
                   [](Stage& s, int r) { s.withDraws({r}, [&] { s.hero->increaseLifeBtn(); }); },
                   [](Stage& s) { return s.dummy.blows == std::vector<float>{20.f}; }},
        ChanceCase{"skill3_attack_25", {0, 0, 12, 0, 0, 0}, 25,
                   [](Stage& s, int r) { s.withDraws({r, kFails}, [&] { s.hero->attackBtn(); }); },
                   [](Stage& s) { return s.dummy.blows == std::vector<float>{12.f, 8.f}; }},
        ChanceCase{"skill5_attack_10", {0, 0, 0, 0, 7, 0}, 10,
                   [](Stage& s, int r) { s.withDraws({kFails, r}, [&] { s.hero->attackBtn(); }); },
                   [](Stage& s) { return s.dummy.blows == std::vector<float>{35.f, 8.f}; }},
        ChanceCase{"skill4_revival_p4", {0, 0, 0, 50, 0, 0}, 50, lethalBlow,
                   [](Stage& s) { return !s.hero->isDeath(); }},
        ChanceCase{"skill4_revival_capped_80", {0, 0, 0, 95, 0, 0}, 80, lethalBlow,
                   [](Stage& s) { return !s.hero->isDeath(); }},
        ChanceCase{"skill6_reduction_1_below_10", {0, 0, 0, 0, 0, 5}, 1, blowWithReduction, reduced},
        ChanceCase{"skill6_reduction_tenth_of_p6", {0, 0, 0, 0, 0, 47}, 4, blowWithReduction, reduced},
        ChanceCase{"skill6_reduction_8_from_90", {0, 0, 0, 0, 0, 95}, 8, blowWithReduction, reduced},
        ChanceCase{"skill6_counter_4", {0, 0, 0, 0, 0, 0}, 4,
                   [](Stage& s, int r) {
                       // The fourth draw is the counter's. With no points it strikes for 0, so the
                       // row looks for a recorded blow of 0, not for damage.
                       s.withDraws({kFails, kHits, kFails, r, kFails}, [&] { s.hero->takeDamage(100.f, 0.f, 0.f); });
                   },
                   [](Stage& s) { return s.dummy.blows == std::vector<float>{0.f}; }},
        ChanceCase{"skill6_energy_heal_p6", {0, 0, 0, 0, 0, 47}, 47, energyPressBelowFullLife, healed},
        ChanceCase{"skill6_energy_heal_capped_85", {0, 0, 0, 0, 0, 95}, 85, energyPressBelowFullLife, healed}),
    [](const ::testing::TestParamInfo<ChanceCase>& tested) { return std::string(tested.param.name); });

// Skill 3 logs its line after its strike and skill 5 before its own, which explains the order of
// the newest-first list below. Life starts at 300 to leave room for the heal of 3.
TEST_F(KnightTest, AnAttackCanLandThreeBlowsSkillThreeStrikeSkillFiveStrikeThenTheNormalBlow) {
    points({0, 0, 12, 0, 7, 0});
    HeroKnight& k = build();
    k.attr.lifeValue = 300.f;
    withDraws({kFires, kFires}, [&] { k.attackBtn(); });
    EXPECT_EQ(dummy.blows, (std::vector<float>{12.f, 35.f, 8.f}));
    EXPECT_FLOAT_EQ(k.attr.lifeValue, 303.f);
    EXPECT_EQ(heroLog(), (Strings{"cause 8 dmg", "cause 35 dmg", "use SKILL 05 !!", "SKILL 03 !! HP+3", "cause 12 dmg", ""}));
    EXPECT_TRUE(lineHasPurpose(0, PURPOSE::ATK));
    EXPECT_TRUE(lineHasPurpose(2, PURPOSE::SKILL));

    // Neither fires: the skill-3 line still reports a heal of 0; a fractional attack shows as such.
    clearLog();
    k.attr.atk = 8.5f;
    // Both skill lines are written after a failed roll too, so they do not prove that a skill
    // fired; the recorded blows do.
    withDraws({kFails, kFails}, [&] { k.attackBtn(); });
    EXPECT_EQ(heroLog(), (Strings{"cause 8.5 dmg", "use SKILL 05 !!", "SKILL 03 !! HP+0", "", "", ""}));
}

// A blow of 100 against def 6 and armour 1: 94 before skill 6.
struct BlowCase {
    const char* name;
    int p6;
    std::vector<int> draws;  // critical, miss, reduction, counter, hit animation
    // Life really taken, which can differ from the logged number: a reduced miss logs 0 but costs
    // 1.
    float lifeLost;
    const char* logged;
    std::vector<float> counter;
};

void PrintTo(const BlowCase& c, std::ostream* os) { *os << c.name; }

class KnightBlow : public Stage, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(KnightBlow, SkillSixReducesAndCounters) {
    const BlowCase& c = GetParam();
    points({0, 0, 0, 0, 0, c.p6});
    HeroKnight& k = build();
    const float before = k.attr.lifeValue;
    withDraws(c.draws, [&] { k.takeDamage(100.f, 0.f, 0.f); });
    EXPECT_FLOAT_EQ(before - k.attr.lifeValue, c.lifeLost);
    EXPECT_EQ(dummy.blows, c.counter);
    const Strings log = heroLog();
    EXPECT_EQ(log[0], c.logged);
    EXPECT_TRUE(lineHasPurpose(0, PURPOSE::TAKEDAMAGE));
    // A counter puts its damage line between the newest line and skill 6's, which moves the latter
    // from index 1 to 2.
    EXPECT_EQ(log[c.counter.empty() ? 1 : 2], "use SKILL 06 !!");
    EXPECT_FLOAT_EQ(lifeBar->fillAmount, k.attr.lifeValue / k.attr.maxLifeValue);
}

// Reduction keeps a fifth and drops the fraction: 94 × 0.2 = 18.8 costs 18. The counter deals 15
// per point, but after a reduction it counts the points only up to the cap: 15 × 80 = 1200 against
// 15 × 95 = 1425.
INSTANTIATE_TEST_SUITE_P(
    Knight, KnightBlow,
    ::testing::Values(BlowCase{"plain", 0, {kFails, kHits, kFails, kFails, kFails}, 94, "HP -94", {}},
                      BlowCase{"critical", 0, {kFires, kHits, kFails, kFails, kFails}, 193, "HP -193", {}},
                      BlowCase{"reduced_to_a_fifth", 95, {kFails, kHits, kFires, kFails, kFails}, 18, "HP -18", {}},
                      BlowCase{"miss_reduced_logs_0_and_still_costs_1", 95, {kFails, kMisses, kFires, kFails, kFails}, 1,
                               "HP -0", {}},
                      BlowCase{"counter_after_reduction_uses_the_cap", 95, {kFails, kHits, kFires, kFires, kFails}, 18,
                               "HP -18", {1200.f}},
                      BlowCase{"counter_without_reduction_uses_the_points", 95, {kFails, kHits, kFails, kFires, kFails},
                               94, "HP -94", {1425.f}}),
    [](const ::testing::TestParamInfo<BlowCase>& tested) { return std::string(tested.param.name); });

// The limit is a twentieth of 400, so 20, and it is compared with the loss after reduction: 34
// floats the word, 18 does not, and 34 cut to a fifth is only 6. A miss keeps the word hidden even
// on a critical.
TEST_F(KnightTest, MissFloatsMissAndACriticalCostingOverATwentiethOfMaxLifeAfterSkillSixFloatsTheHeavyBlowWord) {
    const struct {
        const char* what;
        int p6;
        float damage;
        std::vector<int> draws;  // critical, miss, reduction, counter, hit animation
        bool miss, thump;
    } cases[] = {
        {"critical 34 of 400", 0, 20.f, {kFires, kHits, kFails, kFails, kFails}, false, true},
        {"critical 18 of 400", 0, 12.f, {kFires, kHits, kFails, kFails, kFails}, false, false},
        {"critical 34 reduced to 6", 95, 20.f, {kFires, kHits, kFires, kFails, kFails}, false, false},
        {"plain 14", 0, 20.f, {kFails, kHits, kFails, kFails, kFails}, false, false},
        {"critical miss", 0, 20.f, {kFires, kMisses, kFails, kFails, kFails}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        points({0, 0, 0, 0, 0, c.p6});
        // A new scene per row puts both words back to rest, so a word floated by an earlier row
        // cannot affect this one.
        HeroKnight& k = build();
        withDraws(c.draws, [&] { k.takeDamage(c.damage, 50.f, 0.f); });
        EXPECT_EQ(missWord->currentStateName() == "action", c.miss);
        EXPECT_EQ(thumpWord->currentStateName() == "action", c.thump);
    }
}

TEST_F(KnightTest, LifeGoneRevivesAtHalfLifeUntilTheRevivalRollFailsThenDeathShowsTheRestartPanel) {
    points({0, 0, 0, 50, 0, 0});
    HeroKnight& k = build();
    // Hidden beforehand, so that the panel seen after the second blow was opened by the death
    // itself.
    ui->showMainInfo->setActive(false);
    k.attr.lifeValue = 10.f;
    withDraws({kFails, kHits, kFails, kFails, kFires}, [&] { k.takeDamage(1000.f, 0.f, 0.f); });
    EXPECT_FALSE(k.isDeath());
    EXPECT_FLOAT_EQ(k.attr.lifeValue, 200.f);
    EXPECT_FLOAT_EQ(lifeBar->fillAmount, 0.5f);
    EXPECT_EQ(heroLog()[0], "use SKILL 04 !!");
    EXPECT_FALSE(restartShown());

    // It rolls again at the next death.
    withDraws({kFails, kHits, kFails, kFails, kFails}, [&] { k.takeDamage(1000.f, 0.f, 0.f); });
    EXPECT_TRUE(k.isDeath());
    EXPECT_FLOAT_EQ(k.attr.lifeValue, 0.f);
    EXPECT_FLOAT_EQ(lifeBar->fillAmount, 0.f);
    EXPECT_TRUE(restartShown());
    EXPECT_EQ(ui->showMainInfoText->text, UIController::kDefaultRestartText);
    EXPECT_EQ(heroLog(), Strings(6));  // the hero column is cleaned

    // Dead is final: nothing rolls, strikes, heals or gathers; the life text still refreshes.
    k.attr.energyValue = 100.f;
    // With energy at the maximum, a living knight's press would earn the reward. Attack staying at
    // 8 shows that the press is refused after death.
    withDraws({}, [&] {
        k.attackBtn();
        k.attack(50);
        k.takeDamage(10.f, 0.f, 0.f);
        k.increaseLifeBtn();
        k.increaseEnergyBtn();
    });
    EXPECT_TRUE(dummy.blows.empty());
    EXPECT_FLOAT_EQ(k.attr.lifeValue, 0.f);
    EXPECT_FLOAT_EQ(k.attr.atk, 8.f);
    // A changed maximum would expose a stale text: 399.2 must appear as 400, rounded up.
    k.attr.maxLifeValue = 399.2f;
    frame();
    EXPECT_EQ(HeroKnight::hp, "0/400");
    EXPECT_EQ(heroLog(), Strings(6));
}

// From 1, 25 steps of 4 reach 101, passing 100 without meeting it, so no reward is paid. From 0
// the same 25 steps land on 100 and pay it.
TEST_F(KnightTest, EnergyStepsOfFourFromOneOvershootWithoutRewardFromZeroTheyLandOnTheRewardOnce) {
    HeroKnight& k = build();
    for (int press = 0; press < 25; ++press) withDraws({kFails}, [&] { k.increaseEnergyBtn(); });
    EXPECT_FLOAT_EQ(k.attr.energyValue, 101.f);
    EXPECT_FLOAT_EQ(energyBar->fillAmount, 1.01f);
    EXPECT_FLOAT_EQ(k.attr.atk, 8.f);
    EXPECT_EQ(heroLog()[0], "Energy +4");
    EXPECT_TRUE(lineHasPurpose(0, PURPOSE::ENERGY));

    // Called at or above the maximum (the battle's button arms the finisher instead), a press sets
    // the energy to the maximum without a line, and the reward follows.
    clearLog();
    withDraws({kFails}, [&] { k.increaseEnergyBtn(); });
    EXPECT_FLOAT_EQ(k.attr.energyValue, 100.f);
    EXPECT_EQ(heroLog()[0], "");
    EXPECT_FLOAT_EQ(k.attr.atk, 8.5f);

    // Refilling from empty earns the reward a second time: attack 8 + 2 × 0.5 = 9 and defence 6 +
    // 2 × 0.5 = 7.
    k.attr.energyValue = 0.f;
    for (int press = 0; press < 25; ++press) withDraws({kFails}, [&] { k.increaseEnergyBtn(); });
    EXPECT_FLOAT_EQ(k.attr.energyValue, 100.f);
    EXPECT_FLOAT_EQ(k.attr.atk, 9.f);
    EXPECT_FLOAT_EQ(k.attr.def, 7.f);
    EXPECT_TRUE(k.isMaxEnergy);
    withDraws({kFails}, [&] { k.increaseEnergyBtn(); });
    EXPECT_FLOAT_EQ(k.attr.atk, 9.f);  // once per fill
}

TEST_F(KnightTest, HealsAddTheRegenerationAndClampAFullLifeOnlyShowsTheEffect) {
    points({0, 5, 0, 0, 0, 0});  // regeneration 6.5
    HeroKnight& k = build();
    k.attr.lifeValue = 390.f;
    withDraws({kFails}, [&] { k.increaseLifeBtn(); });
    EXPECT_FLOAT_EQ(k.attr.lifeValue, 396.5f);
    EXPECT_EQ(heroLog()[0], "HP +6.5");
    EXPECT_TRUE(lineHasPurpose(0, PURPOSE::LIFE));
    EXPECT_TRUE(effects->heroAddLife->isPlaying());

    // 396.5 + 6.5 would be 403, so the heal stops at the maximum of 400.
    k.increaseLife();
    EXPECT_FLOAT_EQ(k.attr.lifeValue, 400.f);
    EXPECT_FLOAT_EQ(lifeBar->fillAmount, 1.f);

    clearLog();
    k.increaseLife();
    EXPECT_EQ(heroLog()[0], "");
}

TEST_F(KnightTest, LifeButtonSkillTwoNeedsRoomForFiveEnergy) {
    points({0, 100, 0, 0, 0, 0});
    HeroKnight& k = build();
    // 95 + 5 lands exactly on the maximum, which is still allowed.
    k.attr.energyValue = 95.f;
    withDraws({kFires}, [&] { k.increaseLifeBtn(); });
    EXPECT_FLOAT_EQ(k.attr.energyValue, 100.f);
    EXPECT_EQ(dummy.blows, (std::vector<float>{20.f}));
    EXPECT_FLOAT_EQ(energyBar->fillAmount, 1.f);

    // 96 + 5 would pass 100, so neither the energy nor the strike follows, though the roll is
    // still taken.
    k.attr.energyValue = 96.f;
    withDraws({kFires}, [&] { k.increaseLifeBtn(); });
    EXPECT_FLOAT_EQ(k.attr.energyValue, 96.f);
    EXPECT_EQ(dummy.blows.size(), 1u);
}

TEST_F(KnightTest, FullEnergyEffectRestartsWithALogLineEachTimeItEnds) {
    HeroKnight& k = build();
    k.attr.energyValue = 100.f;
    frame();
    EXPECT_TRUE(effects->heroEnergyMax->isPlaying());
    EXPECT_EQ(heroLog()[0], "Energy Max");
    EXPECT_TRUE(lineHasPurpose(0, PURPOSE::NORMAL));
    // The effect emits for 0.25 s and its particles live 0.25 s more, at 32 frames a second. Four
    // frames leave it playing; 32 frames, a full second, are enough for it to end and start again.
    frame(4);
    EXPECT_EQ(heroLog()[1], "");  // no repeat while it plays
    frame(32);
    EXPECT_EQ(heroLog()[1], "Energy Max");

    k.attr.energyValue = 99.f;
    clearLog();
    frame(32);
    EXPECT_EQ(heroLog()[0], "");
}

TEST_F(KnightTest, TheFigureOfTheLookAloneIsShownAndAnotherJobsLookChangesNothing) {
    HeroKnight& k = build();
    const struct {
        ROLE look;
        std::array<bool, 3> shown;
    } cases[] = {{ROLE::Knight_Hero10, {false, true, false}},
                 {ROLE::Knight_Hero20, {false, false, true}},
                 {ROLE::Fighter_Hero01, {false, false, true}},
                 {ROLE::BOSS_01, {false, false, true}},
                 {ROLE::Knight_Hero01, {true, false, false}}};
    // The rows share one hero and build on each other: the fighter's and the boss's looks expect
    // the third figure because an earlier row left it shown.
    for (const auto& c : cases) {
        k.setMeRole(c.look);
        k.showHero_NeedAfterSetHero();
        EXPECT_EQ(figuresShown(), c.shown) << static_cast<int>(c.look);
    }
}

TEST_F(KnightTest, TheLifeTextFollowsLifeAndItsMaximumAndComesBackAfterBeingWrittenOver) {
    HeroKnight& k = build();
    const struct {
        const char* name;
        std::function<void()> change;
        const char* text;
    } cases[] = {
        {"unchanged", [] {}, "400/400"},
        {"life down", [&] { k.attr.lifeValue = 250.f; }, "250/400"},
        {"written over", [] { HeroKnight::hp = "9/9"; }, "250/400"},
        {"emptied", [] { HeroKnight::hp.clear(); }, "250/400"},
        {"maximum up", [&] { k.attr.maxLifeValue = 500.f; }, "250/500"},
        {"a fraction up", [&] { k.attr.lifeValue = 250.25f; }, "251/500"},
        {"no number", [&] { k.attr.lifeValue = std::nanf(""); }, "0/500"},
        {"back from no number", [&] { k.attr.lifeValue = 7.f; }, "7/500"},
    };
    // Each row keeps the state left by the one before. NaN is unequal even to itself, so the last
    // two rows check that it reads as 0 and that a real number then replaces it.
    for (const auto& c : cases) {
        c.change();
        // hp is a static string that can be written from outside, so a frame must restore it even
        // when life has not changed.
        frame();
        EXPECT_EQ(HeroKnight::hp, c.text) << c.name;
    }
}

// Rounding up means that a hero with only a fraction of a life left does not read as 0.
TEST_F(KnightTest, LifeTextRoundsUp) {
    HeroKnight& k = build();
    k.attr.lifeValue = 12.1f;
    frame();
    EXPECT_EQ(HeroKnight::hp, "13/400");
}

} // namespace
} // namespace orvo::test
