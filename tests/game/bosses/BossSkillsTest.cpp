/*
 * Checks what each boss's skills do on top of its normal attack, with the random draws laid down
 * beforehand. A typical case calls attackOnce, which sets up a fight, fixes the life, scripts the
 * draws, attacks and checks that exactly those draws were used; the case then compares the hero's
 * blows, the boss's log and its life. Some skills are also called directly. Draw order is part of
 * what is tested, since a skill that starts another attack takes that attack's draws in the middle
 * of the outer one. The last cases turn to blows the boss receives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/bosses/BossBench.h"

namespace orvo::testing {
namespace {

using Floats = std::vector<float>;
using Words = std::vector<std::string>;

// Each skill roll is scripted at the edge of its chance (see pass / fail), so a skill that rolls
// with another chance, rolls more or fewer times or in another order fails its case.
class BossSkills : public BossBench {
protected:
    // A fresh bench, for the next case of a table.
    void restart() {
        // A boss reference taken before this call belongs to the old bench; take it anew and
        // script the draws again.
        TearDown();
        SetUp();
    }

    // One normal attack of a fresh boss at the given life, with exactly these draws.
    template <class Boss> Boss& attackOnce(std::vector<int> draws, float life = -1.f) {
        Boss& boss = fight<Boss>();
        // A negative life means the boss keeps what fight gave it, which leaves 0 free as a value
        // to set.
        if (life >= 0.f) boss.attr.lifeValue = life;
        // Scripted only after fight, so the first draw goes to the attack and not to the setup.
        script(std::move(draws));
        boss.attackBtn();
        expectOnlyScriptedRolls();
        return boss;
    }
    void expectRound(const Floats& blows, const Words& words) {
        EXPECT_EQ(hero->damages(), blows);
        EXPECT_EQ(bossWords(), words);
    }
};

TEST_F(BossSkills, BossOneOnlyStrikes) {
    attackOnce<BOSS01>({});
    expectRound({8}, {"cause 8 dmg"});
}

TEST_F(BossSkills, BossTwoHealsTwentyFiveWhenTenBelowItsMaximumAtFortyFivePercent) {
    // 870 is exactly ten below the maximum of 880 and still heals; 875 is not low enough. The
    // second case also shows that only the heal depends on the room: the skill still uses its draw
    // and logs its line.
    const struct {
        int draw;
        float life, lifeAfter;
        const char* newest;
    } cases[] = {
        {pass(45), 870, 895, "manipulation Strike!! +20HP"},
        {pass(45), 875, 875, "manipulation Strike!! +20HP"},
        {fail(45), 870, 870, "cause 12 dmg"},
    };
    for (const auto& c : cases) {
        restart();
        BOSS02& boss = attackOnce<BOSS02>({c.draw}, c.life);
        EXPECT_EQ(boss.attr.lifeValue, c.lifeAfter) << c.life;
        EXPECT_EQ(bossWords().back(), c.newest);
    }
}

TEST_F(BossSkills, BossThreeDoublesItsAttackForEachOfFiveFurtherRolls) {
    // Once the 20 percent roll succeeds, five rolls follow whatever their results, each success
    // doubling the strike: three give 38 x 2 x 2 x 2 = 304, five give 38 x 32 = 1216. When the
    // first roll fails the five are not drawn at all, which the single draw of the last case pins
    // down.
    attackOnce<BOSS03>({pass(20), pass(25), fail(25), pass(25), fail(25), pass(25)});
    expectRound({38, 38 * 8}, {"cause 38 dmg", "tax Strike!!", "cause 304 dmg"});
    restart();
    attackOnce<BOSS03>({pass(20), pass(25), pass(25), pass(25), pass(25), pass(25)});
    EXPECT_EQ(hero->damages(), (Floats{38, 38 * 32}));
    restart();
    attackOnce<BOSS03>({fail(20)});
    EXPECT_EQ(hero->damages(), Floats{38});
}

TEST_F(BossSkills, BossFourPriceDumpStrikesNinetyOrFiftyFive) {
    // The second roll picks the size of the dump, not whether it lands, and is drawn only once the
    // first has succeeded.
    attackOnce<BOSS04>({pass(25), pass(50)});
    expectRound({65, 90}, {"cause 65 dmg", "priceDump strike!!", "cause 90 dmg"});
    restart();
    attackOnce<BOSS04>({pass(25), fail(50)});
    EXPECT_EQ(hero->damages(), (Floats{65, 55}));
    restart();
    attackOnce<BOSS04>({fail(25)});
    expectRound({65}, {"cause 65 dmg"});
}

TEST_F(BossSkills, BossFiveFakeNewsBHealsTwentyFiveWithRoom) {
    BOSS05& boss = attackOnce<BOSS05>({fail(4)}, 5000);
    expectRound({95}, {"cause 95 dmg", "fake news B!!"});
    EXPECT_EQ(boss.attr.lifeValue, 5025);
    // 5480 + 25 would be 5505, above the maximum of 5500, and the heal is dropped whole rather
    // than cut to the 20 that fit.
    script({fail(4)});
    boss.attr.lifeValue = 5480;
    boss.skill_01();
    EXPECT_EQ(boss.attr.lifeValue, 5480) << "no room for 25";
}

TEST_F(BossSkills, BossFiveFakeNewsAStrikesWhichFiresTheSkillAgainThenHealsTwoHundred) {
    // The 80 goes out as an attack of its own, so it rolls for the skill before the outer call
    // gets to its heal: 5000 + 25 + 200 = 5225.
    BOSS05& boss = attackOnce<BOSS05>({pass(4), fail(4)}, 5000);
    // The strike's own skill roll fails and heals 25 before fake news A heals 200.
    expectRound({95, 80}, {"cause 95 dmg", "fake news A!!", "cause 80 dmg", "fake news B!!"});
    EXPECT_EQ(boss.attr.lifeValue, 5225);
}

TEST_F(BossSkills, BossFiveChainsStrikeAfterStrikeWhileTheRollsSucceed) {
    // Three successes give three strikes of 80; the fourth draw, a failure, ends the chain.
    attackOnce<BOSS05>({pass(4), pass(4), pass(4), fail(4)}, 1000);
    EXPECT_EQ(hero->damages(), (Floats{95, 80, 80, 80}));
}

TEST_F(BossSkills, BossSixShrinksBothIntervalsForTheRestOfTheFight) {
    BOSS06& boss = attackOnce<BOSS06>({pass(80)});
    expectRound({70}, {"cause 70 dmg", "manipulation !!"});
    // The attack and life intervals each lose a tenth, 0.5 to 0.45 s and 1.2 to 1.08 s, while the
    // energy interval keeps its 0.25 s. The next success takes a tenth of what is left, 0.45 x 0.9
    // = 0.405, and a failure gives nothing back.
    EXPECT_FLOAT_EQ(boss.atkMaxTimer, 0.45f);
    EXPECT_FLOAT_EQ(boss.lifeMaxTimer, 1.08f);
    EXPECT_FLOAT_EQ(boss.energyMaxTimer, 0.25f);
    EXPECT_TRUE(effects_->isMagic2Played);
    script({pass(80)});
    boss.attackBtn();
    EXPECT_FLOAT_EQ(boss.atkMaxTimer, 0.405f);
    script({fail(80)});
    boss.attackBtn();
    EXPECT_FLOAT_EQ(boss.atkMaxTimer, 0.405f);
}

TEST_F(BossSkills, BossSevenMagicDumpStrikesOneEightyOrEighty) {
    attackOnce<BOSS07>({pass(15), pass(35)});
    expectRound({85, 180}, {"cause 85 dmg", "magic dump price !!", "cause 180 dmg"});
    EXPECT_TRUE(effects_->isMagic3Played);
    restart();
    attackOnce<BOSS07>({pass(15), fail(35)});
    EXPECT_EQ(hero->damages(), (Floats{85, 80}));
    restart();
    attackOnce<BOSS07>({fail(15)});
    EXPECT_EQ(hero->damages(), Floats{85});
}

TEST_F(BossSkills, BossEightHackerAttackStrikesSixHundredOrEighty) {
    attackOnce<BOSS08>({pass(20), pass(10)});
    expectRound({65, 600}, {"cause 65 dmg", "hacker attack", "cause 600 dmg"});
    EXPECT_TRUE(effects_->isMagic4Played);
    restart();
    attackOnce<BOSS08>({pass(20), fail(10)});
    EXPECT_EQ(hero->damages(), (Floats{65, 80}));
    restart();
    attackOnce<BOSS08>({fail(20)});
    EXPECT_EQ(hero->damages(), Floats{65});
}

TEST_F(BossSkills, BossNineRollsBothChancesFirstThenBuysThenComesBack) {
    // Two draws serve the whole attack: the 150 strike takes none of its own, unlike the strike of
    // boss 5. The comeback heals 15 percent of the maximum, 9500 x 0.15 = 1425.
    BOSS09& boss = attackOnce<BOSS09>({pass(20), pass(10)}, 5000);
    expectRound({95, 150}, {"cause 95 dmg", "i will buy you !!", "cause 150 dmg", "i am ba_k !!"});
    EXPECT_EQ(boss.attr.lifeValue, 5000 + 1425);
    // bossWords gives the text without its colour, so the full line is needed to see which colour
    // the comeback is logged in.
    EXPECT_NE(newestBossLine().find("<color=#00db00>i am ba_k !!"), std::string::npos) << "the comeback is a life line";
    boss.attr.lifeValue = 9400;
    boss.skill_o2();
    EXPECT_EQ(boss.attr.lifeValue, 9500) << "up to the maximum only";
}

TEST_F(BossSkills, BossNineEachChanceAloneFiresOnlyItsSkill) {
    BOSS09& boss = attackOnce<BOSS09>({fail(20), pass(10)}, 5000);
    EXPECT_EQ(hero->damages(), Floats{95});
    EXPECT_EQ(boss.attr.lifeValue, 6425);
    restart();
    BOSS09& again = attackOnce<BOSS09>({pass(20), fail(10)}, 5000);
    EXPECT_EQ(hero->damages(), (Floats{95, 150}));
    EXPECT_EQ(again.attr.lifeValue, 5000);
}

// Draws 1 and 2 are the first attack's, both taken before fake news starts; 3 and 4 belong to the
// extra attack of fake news, 5 and 6 to the one plagiarism adds.
TEST_F(BossSkills, BossTenExtraAttacksNestInsideTheAttackThatStartedThem) {
    // Normal attack; fake news 90 and its extra attack (whose rolls fail); then plagiarism 280 and its extra attack.
    attackOnce<BOSS10>({pass(20), pass(20), fail(20), fail(20), fail(20), fail(20)});
    EXPECT_EQ(hero->damages(), (Floats{125, 90, 125, 280, 125}));
    // Five blows and two skill names make seven lines, but six are expected: the opening line of
    // the first attack is no longer in the column.
    EXPECT_EQ(bossWords(), (Words{"fake news", "cause 90 dmg", "cause 125 dmg", "Plagiarism idea", "cause 280 dmg",
                                  "cause 125 dmg"}));
}

// The blows equal those of the case above although the nesting differs: here the first attack wins
// fake news alone, and the fourth draw, inside the extra attack, wins plagiarism.
TEST_F(BossSkills, BossTenExtraAttackRollsItsOwnChainBeforeTheNextSkill) {
    // Fake news' extra attack fires plagiarism (280 and one more 125) before the first attack's rolls are done.
    attackOnce<BOSS10>({pass(20), fail(20), fail(20), pass(20), fail(20), fail(20)});
    EXPECT_EQ(hero->damages(), (Floats{125, 90, 125, 280, 125}));
    restart();
    attackOnce<BOSS10>({fail(20), fail(20)});
    EXPECT_EQ(hero->damages(), Floats{125});
}

TEST_F(BossSkills, BossElevenRollsFourChancesThenDumpsAlways) {
    // The four chances are drawn first. The fifth draw, at 15, belongs to the dump itself, which
    // needs no chance to run and strikes 160 when that draw fails.
    attackOnce<BOSS11>({fail(16), fail(16), fail(25), fail(16), fail(15)});
    expectRound({105, 160}, {"cause 105 dmg", "dump BTC price!!", "cause 160 dmg"});
    EXPECT_TRUE(effects_->isMagic1Played);
}

TEST_F(BossSkills, BossElevenDumpStrikesHarderAboveHalfLife) {
    // Exactly half of 46000 still counts as the upper half: 23000 strikes 350, 22999 strikes 250.
    const struct {
        float life, strike;
    } cases[] = {{40000, 350}, {23000, 350}, {22999, 250}, {20000, 250}};
    for (const auto& c : cases) {
        restart();
        BOSS11& boss = fight<BOSS11>();
        boss.attr.lifeValue = c.life;
        script({pass(15)});
        boss.skill_01();
        expectOnlyScriptedRolls();
        EXPECT_EQ(hero->damages(), Floats{c.strike}) << c.life;
    }
}

// Eleven draws in all: four chances, one for each of the two dumps, then five for the extra
// attack, which has its own four chances and its own dump. Both outer dumps are over before
// control news starts, so its 130 comes after the two 160s.
TEST_F(BossSkills, BossElevenRunsItsSkillsInRollOrderWithTheNewsChainInside) {
    // Dump twice (160 each), then control news 130 with its extra attack (105, its rolls fail, dump 160).
    attackOnce<BOSS11>({pass(16), pass(16), fail(25), fail(16), fail(15), fail(15),  //
                        fail(16), fail(16), fail(25), fail(16), fail(15)});
    EXPECT_EQ(hero->damages(), (Floats{105, 160, 160, 130, 105, 160}));
}

TEST_F(BossSkills, BossElevenFiatAndHighTaxFollowTheirRolls) {
    // Fiat heals 5 percent of the maximum, 2300, and high tax raises the attack to 105 x 1.05 =
    // 110.25. Both come after the blows, so the normal attack is still logged with 105.
    BOSS11& boss = attackOnce<BOSS11>({fail(16), fail(16), pass(25), pass(16), fail(15)}, 40000);
    EXPECT_EQ(bossWords(), (Words{"cause 105 dmg", "dump BTC price!!", "cause 160 dmg", "fiat is everything!!",
                                  "high tax"}));
    EXPECT_EQ(boss.attr.lifeValue, 42300);
    EXPECT_FLOAT_EQ(boss.attr.atk, 110.25f);
}

TEST_F(BossSkills, BossElevenFiatHealsFivePercentAndRaisesRegenerationUpToFifty) {
    BOSS11& boss = fight<BOSS11>();
    boss.attr.lifeValue = 40000;
    boss.skill_o3();
    EXPECT_EQ(boss.attr.lifeValue, 42300);
    EXPECT_EQ(boss.attr.lifeGenerationRate, 36);
    EXPECT_EQ(bossWords().back(), "fiat is everything!!");
    // The regeneration gain hangs on the heal: at full life neither happens. Near the ceiling the
    // heal is cut short, 45990 to 46000, and a regeneration of 50 does not grow.
    boss.attr.lifeValue = 46000;
    boss.skill_o3();
    EXPECT_EQ(boss.attr.lifeGenerationRate, 36) << "nothing at full life";
    boss.attr.lifeValue = 45990;
    boss.attr.lifeGenerationRate = 50;
    boss.skill_o3();
    EXPECT_EQ(boss.attr.lifeValue, 46000);
    EXPECT_EQ(boss.attr.lifeGenerationRate, 50);
}

TEST_F(BossSkills, BossElevenHighTaxRaisesAttackFivePercentUpTo250) {
    BOSS11& boss = fight<BOSS11>();
    boss.skill_o4();
    EXPECT_FLOAT_EQ(boss.attr.atk, 110.25f);
    EXPECT_EQ(bossWords().back(), "high tax");
    // 240 x 1.05 would be 252; the ceiling holds it at 250.
    boss.attr.atk = 240;
    boss.skill_o4();
    EXPECT_EQ(boss.attr.atk, 250);
}

TEST_F(BossSkills, ASkillChainStopsAtItsCapInsteadOfExhaustingTheStack) {
    BOSS05& boss = fight<BOSS05>();
    // The count proves the cap only while the script outlasts the chain, so a kMaxChainDepth near
    // 1000 would need a longer script. The 1 added below is the normal attack; the rest are the
    // strikes chained to it.
    Calculator::scriptDraws(std::vector<int>(1000, 0));  // every roll succeeds
    boss.attackBtn();
    EXPECT_EQ(hero->damages().size(), 1u + BossTemplate::kMaxChainDepth);
}

// Boss 7's armour, on every blow it receives.

TEST_F(BossSkills, BossSevenLegalArmourTakesAQuarterOfTheBlow) {
    const struct {
        int armourDraw;
        float lost;
        Words words;
    } cases[] = {{pass(60), 25, {"legal armor !!", "HP -25"}}, {fail(60), 100, {"HP -100"}}};
    for (const auto& c : cases) {
        restart();
        BOSS07& boss = fight<BOSS07>();
        script({fail(0), kNoMiss, c.armourDraw, fail(70)});  // not critical, no miss, armour, no hit animation
        boss.takeDamage(120, 0, 0);                           // 120 - def 20 = 100
        expectOnlyScriptedRolls();
        EXPECT_EQ(boss.attr.lifeValue, 10000 - c.lost);
        // The factor is 1 when the armour fails, so reduceDmgSk2 tells what happened to the latest
        // blow; the unscripted case further down counts with it.
        EXPECT_EQ(boss.reduceDmgSk2, c.lost == 25 ? 0.25f : 1.f);
        EXPECT_EQ(bossWords(), c.words);
    }
}

TEST_F(BossSkills, BossSevenArmourTruncatesAndStillCostsAtLeastOne) {
    BOSS07& boss = fight<BOSS07>();
    script({fail(0), kNoMiss, pass(60), fail(70)});
    // Defence comes off first, 27 - 20 = 7, then the quarter is taken and the fraction dropped, so
    // 1 life is lost.
    boss.takeDamage(27, 0, 0);  // 7 x 0.25 = 1.75
    EXPECT_EQ(boss.attr.lifeValue, 9999);
}

TEST_F(BossSkills, BossTenCountsTwentyTwoExtraDamageWhateverTheAttackerPassed) {
    // The loss of 47 must not move whether nothing, little or far more than 22 is passed in.
    for (float passed : {0.f, 1.f, 500.f}) {
        restart();
        BOSS10& boss = fight<BOSS10>();
        failEveryRoll();
        boss.takeDamage(100, 0, passed);  // (100 - 75) + 22
        EXPECT_EQ(boss.attr.lifeValue, 19000 - 47) << passed;
    }
}

// With the game's own rolls a chance of x percent succeeds for floor(x) + 1 of every 100 draws.
TEST_F(BossSkills, WithUnscriptedRollsLegalArmourHoldsForSixtyOneBlowsInAHundred) {
    BOSS07& boss = fight<BOSS07>();
    // Enough life to outlast all the blows. At this size a float moves in steps of 64, too coarse
    // to show a loss of 25, so the loop reads the factor and not the life.
    boss.attr.maxLifeValue = boss.attr.lifeValue = 1e9f;
    constexpr int kBlows = 20000;
    int armoured = 0;
    for (int i = 0; i < kBlows; ++i) {
        boss.takeDamage(120, 0, 0);
        armoured += boss.reduceDmgSk2 == 0.25f ? 1 : 0;
    }
    const double share = static_cast<double>(armoured) / kBlows;
    // Five standard deviations of the share, about 0.017 for 20000 blows, so an unlucky run is
    // very unlikely to fail the test.
    EXPECT_NEAR(share, 0.61, 5 * std::sqrt(0.61 * 0.39 / kBlows));
}

} // namespace
} // namespace orvo::testing
