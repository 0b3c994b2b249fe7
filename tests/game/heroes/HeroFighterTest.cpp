/*
 * Checks the fighter hero in a small scene with scripted random rolls, so that a changed chance,
 * amount or roll order makes a test fail. A test stores the skill points, builds the hero and runs
 * an action inside withDraws, which expects the action to use exactly the listed draws. Results
 * are read from the hero's record, from the raw blows the dummy received and from the log column,
 * where index 0 is the newest line. Points come before build because skill 1 enters the record at
 * creation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/heroes/HeroSkillFixture.h"

namespace orvo::test {
namespace {

using Stage = HeroSkillFixture<HeroFighter>;
using Strings = std::vector<std::string>;

class FighterTest : public Stage {};

TEST_F(FighterTest, CreationBuildsBaseAndSkillOneTheFirstFrameAddsLookAndEquipment) {
    points({10, 5, 0, 0, 0, 0});
    DataController::setHeroRole(11);  // def 15, life 180
    HeroFighter& f = build(false);
    EXPECT_EQ(HeroFighter::me, &f);
    EXPECT_FLOAT_EQ(f.attr.atk, 20.f);
    EXPECT_FLOAT_EQ(f.attr.maxLifeValue, 300.f);
    EXPECT_FLOAT_EQ(f.attr.lifeValue, 300.f);
    EXPECT_FLOAT_EQ(f.attr.def, 3.f);  // skill 2 has no creation-time part
    EXPECT_FLOAT_EQ(f.attr.lifeGenerationRate, 4.f);
    EXPECT_FLOAT_EQ(energyBar->fillAmount, 0.f);
    EXPECT_EQ(figuresShown(), (std::array{false, false, false}));

    // The look's bonus arrives with this frame: life 300 + 180 = 480 and defence 3 + 15 = 18.
    // Current life rises together with its maximum.
    frame();
    EXPECT_FLOAT_EQ(f.attr.maxLifeValue, 480.f);
    EXPECT_FLOAT_EQ(f.attr.lifeValue, 480.f);
    EXPECT_FLOAT_EQ(f.attr.def, 18.f);
    EXPECT_FLOAT_EQ(f.attr.energyValue, 1.f);
    EXPECT_EQ(HeroFighter::hp, "480/480");
    EXPECT_EQ(&HeroFighter::getThisAttr(), &f.attr);
}

using ChanceCase = test::ChanceCase<HeroFighter>;

class FighterChance : public Stage, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(FighterChance, FiresExactlyAtItsChance) { expectFiresExactlyAtItsChance(*this, GetParam()); }

// An attack rolls skill 3 first, then skill 5. Failing the first leaves only the skill under test
// able to fire.
void attackWithSkillFive(Stage& s, int draw) {
    s.withDraws({kFails, draw}, [&] { s.hero->attackBtn(); });
}
// The button rolls skill 5, skill 6 and skill 6's strike, in that order. The third draw is used up
// even when skill 6 fails, so the list has three entries on both sides of the chance.
void energyStepWithSkillSix(Stage& s, int draw) {
    s.withDraws({kFails, draw, kFails}, [&] { s.hero->increaseEnergyBtn(); });
}
// Skill 6 is made to fire so that only the strike's own roll decides. Its chance is 0.6 of skill
// 6's: 50 points give 30, and 95 points, capped at 80, give 48.
void energyStepWithSkillSixStrike(Stage& s, int draw) {
    s.withDraws({kFails, kFires, draw}, [&] { s.hero->increaseEnergyBtn(); });
}
bool energyFull(Stage& s) { return s.hero->attr.energyValue == s.hero->attr.maxEnergyValue; }
// Reads the newest line, which is skill 6's only while the strike fails; a strike logs its damage
// on top.
bool skillSixLogged(Stage& s) { return s.heroLog()[0] == "use SKILL 06 !!"; }
bool oneBlow(Stage& s) { return s.dummy.blows.size() == 1; }

INSTANTIATE_TEST_SUITE_P(
    Fighter, FighterChance,
    ::testing::Values(
        ChanceCase{"skill2_blow_received_20", {0, 6, 0, 0, 0, 0}, 20,
                   [](Stage& s, int r) {
                       s.withDraws({kFails, kHits, r, kFails}, [&] { s.hero->takeDamage(10.f, 0.f, 0.f); });
                   },
                   [](Stage& s) { return s.dummy.blows == std::vector<float>{6.f}; }},
        ChanceCase{"skill3_attack_p3", {0, 0, 30, 0, 0, 0}, 30,
                   [](Stage& s, int r) { s.withDraws({r, kFails}, [&] { s.hero->attackBtn(); }); },
                   [](Stage& s) { return s.dummy.blows == std::vector<float>{12.f, 12.f}; }},
        ChanceCase{"skill5_attack_p5", {0, 0, 0, 0, 30, 0}, 30, attackWithSkillFive, energyFull},
        ChanceCase{"skill5_capped_80", {0, 0, 0, 0, 95, 0}, 80, attackWithSkillFive, energyFull},
        ChanceCase{"skill6_energy_step_p6", {0, 0, 0, 0, 0, 50}, 50, energyStepWithSkillSix, skillSixLogged},
        ChanceCase{"skill6_capped_80", {0, 0, 0, 0, 0, 95}, 80, energyStepWithSkillSix, skillSixLogged},
        ChanceCase{"skill6_strike_0_6_p6", {0, 0, 0, 0, 0, 50}, 30, energyStepWithSkillSixStrike, oneBlow},
        ChanceCase{"skill6_strike_capped_48", {0, 0, 0, 0, 0, 95}, 48, energyStepWithSkillSixStrike, oneBlow}),
    [](const ::testing::TestParamInfo<ChanceCase>& tested) { return std::string(tested.param.name); });

// The heal comes before the loss: 6 points give a strike of 6 and a heal of 18, so life runs 100,
// 118, 71. The strike's line is the oldest of the three in the log.
TEST_F(FighterTest, SkillTwoStrikesAndHealsBeforeTheBlowIsCounted) {
    points({0, 6, 0, 0, 0, 0});
    HeroFighter& f = build();
    f.attr.lifeValue = 100.f;
    // def 3, armour 1: a blow of 50 costs ⌈46.7⌉ = 47.
    withDraws({kFails, kHits, kFires, kFails}, [&] { f.takeDamage(50.f, 0.f, 0.f); });
    EXPECT_EQ(dummy.blows, (std::vector<float>{6.f}));
    EXPECT_FLOAT_EQ(f.attr.lifeValue, 100.f + 18.f - 47.f);
    EXPECT_EQ(heroLog(), (Strings{"HP -47", "SKILL 02 !! atk->6 hp+18", "cause 6 dmg", "", "", ""}));
    EXPECT_TRUE(lineHasPurpose(1, PURPOSE::SKILL));
}

TEST_F(FighterTest, SkillThreeAddsABlowOfTheWholeAttackAndALastingReduction) {
    points({0, 0, 255, 0, 0, 0});
    HeroFighter& f = build();
    // The fraction tells the two blows apart: skill 3 strikes with 12, the attack cut to a whole
    // number, and the normal blow lands the full 12.7.
    f.attr.atk = 12.7f;
    withDraws({kFires, kFails}, [&] { f.attackBtn(); });
    EXPECT_EQ(dummy.blows, (std::vector<float>{12.f, 12.7f}));
    EXPECT_EQ(heroLog(), (Strings{"cause 12.7 dmg", "SKILL 03 !! attack", "cause 12 dmg", "", "", ""}));
    EXPECT_FLOAT_EQ(f.reduceDamagePercent, 0.6f);

    // def 3, armour 1: 97 before the reduction, 58 after.
    withDraws({kFails, kHits, kFails, kFails}, [&] { f.takeDamage(100.f, 0.f, 0.f); });
    EXPECT_EQ(heroLog()[0], "HP -58");
    // It never rises again in the scene; p3 = 0 still strikes once in 100 but does not reduce.
    withDraws({kFails, kFails}, [&] { f.attackBtn(); });
    EXPECT_FLOAT_EQ(f.reduceDamagePercent, 0.6f);
    points({0, 0, 0, 0, 0, 0});
    // A new hero starts again at a factor of 1, and build() clears the dummy's list, so the two
    // blows counted below are this hero's alone.
    HeroFighter& fresh = build();
    withDraws({kFires, kFails}, [&] { fresh.attackBtn(); });
    EXPECT_EQ(dummy.blows.size(), 2u);
    EXPECT_FLOAT_EQ(fresh.reduceDamagePercent, 1.f);
}

TEST_F(FighterTest, LifeButtonSetsTheEnergyAndHealBonusesFromSkillFour) {
    points({0, 0, 0, 7, 0, 0});
    HeroFighter& f = build();
    withDraws({kFails, kFails, kFails}, [&] { f.increaseEnergyBtn(); });
    EXPECT_FLOAT_EQ(f.attr.energyValue, 1.f + 5.f);  // 4 + the default bonus 1

    // With 7 points a life press sets both bonuses to 1, but only after its own heal: the first
    // press adds the plain 4, the second adds 5.
    f.attr.lifeValue = 100.f;
    withDraws({}, [&] { f.increaseLifeBtn(); });
    EXPECT_EQ(f.energyAddtionReRate, 1);
    EXPECT_EQ(f.lifeRegRate, 1);
    withDraws({}, [&] { f.increaseLifeBtn(); });
    EXPECT_FLOAT_EQ(f.attr.lifeValue, 104.f + 5.f);
    EXPECT_EQ(heroLog()[0], "HP +5");
    EXPECT_TRUE(lineHasPurpose(0, PURPOSE::LIFE));

    points({0, 0, 0, 3, 0, 0});
    // This press has to come first, since it rewrites the bonuses from the stored points. With 3
    // points the energy bonus is 0, so the next step takes energy from 6 to 10.
    withDraws({}, [&] { f.increaseLifeBtn(); });
    withDraws({kFails, kFails, kFails}, [&] { f.increaseEnergyBtn(); });
    EXPECT_FLOAT_EQ(f.attr.energyValue, 6.f + 4.f);
}

TEST_F(FighterTest, SkillFiveFromAnEnergyStepFillsTheEnergyAndTheStrongerRewardFollowsInTheSamePress) {
    points({0, 0, 0, 0, 80, 0});
    HeroFighter& f = build();
    const float atk = f.attr.atk;
    const float def = f.attr.def;
    // With 80 points the rate is about 1.63, so the reward adds about 0.81 to the attack.
    const float upSoul = 1.f + 160.f / 255.f;
    withDraws({kFires, kFails, kFails}, [&] { f.increaseEnergyBtn(); });
    EXPECT_FLOAT_EQ(f.attr.energyValue, 100.f);
    EXPECT_FLOAT_EQ(f.upSoulRate, upSoul);
    EXPECT_FLOAT_EQ(energyBar->fillAmount, 0.06f);  // the step, not the fill
    EXPECT_FLOAT_EQ(f.attr.atk, atk + 0.5f * upSoul);
    EXPECT_FLOAT_EQ(f.attr.def, def * 0.5f * upSoul);
    EXPECT_TRUE(f.isMaxEnergy);
    EXPECT_EQ(heroLog(), (Strings{"SKILL 05!! Energy Full!!", "Energy +4", "", "", "", ""}));

    // Filled by an attack, the reward waits: the battle's next press arms the finisher instead.
    HeroFighter& g = build();
    withDraws({kFails, kFires}, [&] { g.attackBtn(); });
    EXPECT_FLOAT_EQ(g.attr.energyValue, 100.f);
    EXPECT_FALSE(g.isMaxEnergy);
    EXPECT_FLOAT_EQ(g.attr.def, 3.f);
}

TEST_F(FighterTest, SkillSixAddsTwoLifeOnlyBelowTheLastTwentiethAndStrikesOneAndAHalfTimesItsChance) {
    points({0, 0, 0, 0, 0, 60});
    HeroFighter& f = build();
    // A maximum of 100 puts the healing limit at 95, and the limit itself still heals: 95 rises to
    // 97 while 96 stays.
    f.attr.maxLifeValue = 100.f;
    const struct {
        float life;
        float after;
    } cases[] = {{96.f, 96.f}, {95.f, 97.f}, {99.5f, 99.5f}};
    for (const auto& c : cases) {
        f.attr.lifeValue = c.life;
        f.attr.energyValue = 100.f;  // at the maximum the step only runs skill 6
        // Calling the action directly leaves out the button's skill 5 roll, so two draws are
        // enough.
        withDraws({kFires, kFails}, [&] { f.energyIncreaseAction(); });
        EXPECT_FLOAT_EQ(f.attr.lifeValue, c.after) << c.life;
    }
    EXPECT_TRUE(dummy.blows.empty());
    withDraws({kFires, kFires}, [&] { f.energyIncreaseAction(); });
    EXPECT_EQ(dummy.blows, (std::vector<float>{90.f}));
    EXPECT_EQ(heroLog()[0], "cause 90 dmg");
    EXPECT_EQ(heroLog()[1], "use SKILL 06 !!");
}

TEST_F(FighterTest, TheFirstLethalBlowIsFinalAndShowsTheRestartPanel) {
    points({0, 0, 0, 80, 0, 0});  // no revival whatever the points
    HeroFighter& f = build();
    f.attr.lifeValue = 5.f;
    // A blow that kills stops after the skill 2 roll, one draw fewer than a blow the hero
    // survives.
    withDraws({kFails, kHits, kFails}, [&] { f.takeDamage(100.f, 0.f, 0.f); });
    EXPECT_TRUE(f.isDeath());
    EXPECT_FLOAT_EQ(f.attr.lifeValue, 0.f);
    EXPECT_FLOAT_EQ(lifeBar->fillAmount, 0.f);
    EXPECT_TRUE(restartShown());
    EXPECT_EQ(heroLog(), Strings(6));

    // The empty script requires a dead hero to leave each of these actions without rolling.
    withDraws({}, [&] {
        f.attackBtn();
        f.attack(9);
        f.takeDamage(10.f, 0.f, 0.f);
        f.increaseLifeBtn();
        f.increaseEnergyBtn();
    });
    EXPECT_TRUE(dummy.blows.empty());
    EXPECT_FLOAT_EQ(f.attr.lifeValue, 0.f);
    frame();
    EXPECT_EQ(HeroFighter::hp, "0/250");
}

TEST_F(FighterTest, TheFigureOfTheLookAloneIsShown) {
    HeroFighter& f = build();
    f.setMeRole(ROLE::Fighter_Hero20);
    f.showHero_NeedAfterSetHero();
    EXPECT_EQ(figuresShown(), (std::array{false, false, true}));
    f.setMeRole(ROLE::Knight_Hero10);
    f.showHero_NeedAfterSetHero();
    EXPECT_EQ(figuresShown(), (std::array{false, false, true}));
    f.setMeRole(ROLE::Fighter_Hero01);
    f.showHero_NeedAfterSetHero();
    EXPECT_EQ(figuresShown(), (std::array{true, false, false}));
}

} // namespace
} // namespace orvo::test
