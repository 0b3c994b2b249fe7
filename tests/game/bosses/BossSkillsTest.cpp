#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/bosses/BossBench.h"

namespace orvo::testing {
namespace {

using Floats = std::vector<float>;
using Words = std::vector<std::string>;

class BossSkills : public BossBench {
protected:
    ScriptedDice dice;

    // A fresh bench and fresh dice, for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
        dice.script.clear();
        dice.asked.clear();
    }

    // One normal attack of a fresh boss at the given life, with the given roll outcomes.
    template <class Boss> Boss& attackOnce(std::deque<bool> rolls, float life = -1.f) {
        Boss& boss = fightWith<Boss>(dice);
        if (life >= 0.f) boss.attr.lifeValue = life;
        dice.script = std::move(rolls);
        boss.attackBtn();
        return boss;
    }
    void expectRound(const Floats& chances, const Floats& blows, const Words& words) {
        EXPECT_EQ(dice.asked, chances);
        EXPECT_EQ(hero->damages(), blows);
        EXPECT_EQ(bossWords(), words);
    }
};

TEST_F(BossSkills, BossOneOnlyStrikes) {
    attackOnce<BOSS01>({true, true});
    expectRound({}, {8}, {"cause 8 dmg"});
}

TEST_F(BossSkills, BossTwoHealsTwentyFiveWhenTenBelowItsMaximumAtFortyFivePercent) {
    const struct {
        bool roll;
        float life, lifeAfter;
    } cases[] = {{true, 870, 895}, {true, 875, 875}, {false, 870, 870}};
    for (const auto& c : cases) {
        restart();
        BOSS02& boss = attackOnce<BOSS02>({c.roll}, c.life);
        EXPECT_EQ(dice.asked, Floats{45});
        EXPECT_EQ(boss.attr.lifeValue, c.lifeAfter) << c.life;
        EXPECT_EQ(bossWords().back(), c.roll ? "manipulation Strike!! +20HP" : "cause 12 dmg");
    }
}

TEST_F(BossSkills, BossThreeDoublesItsAttackForEachOfFiveFurtherRolls) {
    attackOnce<BOSS03>({true, true, false, true, false, true});
    expectRound({20, 25, 25, 25, 25, 25}, {38, 38 * 8}, {"cause 38 dmg", "tax Strike!!", "cause 304 dmg"});
}

TEST_F(BossSkills, BossThreeWithEveryRollStrikesThirtyTwoTimesItsAttack) {
    attackOnce<BOSS03>({true, true, true, true, true, true});
    EXPECT_EQ(hero->damages(), (Floats{38, 38 * 32}));
}

TEST_F(BossSkills, BossFourPriceDumpStrikesNinetyOrFiftyFive) {
    attackOnce<BOSS04>({true, true});
    expectRound({25, 50}, {65, 90}, {"cause 65 dmg", "priceDump strike!!", "cause 90 dmg"});
    restart();
    attackOnce<BOSS04>({true, false});
    EXPECT_EQ(hero->damages(), (Floats{65, 55}));
    restart();
    attackOnce<BOSS04>({false});
    expectRound({25}, {65}, {"cause 65 dmg"});
}

TEST_F(BossSkills, BossFiveFakeNewsBHealsTwentyFiveWithRoom) {
    BOSS05& boss = attackOnce<BOSS05>({false}, 5000);
    expectRound({4}, {95}, {"cause 95 dmg", "fake news B!!"});
    EXPECT_EQ(boss.attr.lifeValue, 5025);
    boss.attr.lifeValue = 5480;
    boss.skill_01();
    EXPECT_EQ(boss.attr.lifeValue, 5480) << "no room for 25";
}

TEST_F(BossSkills, BossFiveFakeNewsAStrikesWhichFiresTheSkillAgainThenHealsTwoHundred) {
    BOSS05& boss = attackOnce<BOSS05>({true}, 5000);
    // The strike's own skill roll fails and heals 25 before fake news A heals 200.
    expectRound({4, 4}, {95, 80}, {"cause 95 dmg", "fake news A!!", "cause 80 dmg", "fake news B!!"});
    EXPECT_EQ(boss.attr.lifeValue, 5225);
}

TEST_F(BossSkills, BossFiveChainsStrikeAfterStrikeWhileTheRollsSucceed) {
    attackOnce<BOSS05>({true, true, true, false}, 1000);
    EXPECT_EQ(dice.asked, (Floats{4, 4, 4, 4}));
    EXPECT_EQ(hero->damages(), (Floats{95, 80, 80, 80}));
}

TEST_F(BossSkills, BossSixShrinksBothIntervalsForTheRestOfTheFight) {
    BOSS06& boss = attackOnce<BOSS06>({true});
    expectRound({80}, {70}, {"cause 70 dmg", "manipulation !!"});
    EXPECT_FLOAT_EQ(boss.atkMaxTimer, 0.45f);
    EXPECT_FLOAT_EQ(boss.lifeMaxTimer, 1.08f);
    EXPECT_FLOAT_EQ(boss.energyMaxTimer, 0.25f);
    EXPECT_TRUE(effects_->isMagic2Played);
    dice.script = {true};
    boss.attackBtn();
    EXPECT_FLOAT_EQ(boss.atkMaxTimer, 0.405f);
}

TEST_F(BossSkills, BossSevenMagicDumpStrikesOneEightyOrEighty) {
    attackOnce<BOSS07>({true, true});
    expectRound({15, 35}, {85, 180}, {"cause 85 dmg", "magic dump price !!", "cause 180 dmg"});
    EXPECT_TRUE(effects_->isMagic3Played);
    restart();
    attackOnce<BOSS07>({true, false});
    EXPECT_EQ(hero->damages(), (Floats{85, 80}));
}

TEST_F(BossSkills, BossEightHackerAttackStrikesSixHundredOrEighty) {
    attackOnce<BOSS08>({true, true});
    expectRound({20, 10}, {65, 600}, {"cause 65 dmg", "hacker attack", "cause 600 dmg"});
    EXPECT_TRUE(effects_->isMagic4Played);
    restart();
    attackOnce<BOSS08>({true, false});
    EXPECT_EQ(hero->damages(), (Floats{65, 80}));
}

TEST_F(BossSkills, BossNineRollsBothChancesFirstThenBuysThenComesBack) {
    BOSS09& boss = attackOnce<BOSS09>({true, true}, 5000);
    expectRound({20, 10}, {95, 150}, {"cause 95 dmg", "i will buy you !!", "cause 150 dmg", "i am ba_k !!"});
    EXPECT_EQ(boss.attr.lifeValue, 5000 + 1425);
    EXPECT_NE(newestBossLine().find("<color=#00db00>i am ba_k !!"), std::string::npos) << "the comeback is a life line";
    boss.attr.lifeValue = 9400;
    boss.skill_o2();
    EXPECT_EQ(boss.attr.lifeValue, 9500) << "up to the maximum only";
}

TEST_F(BossSkills, BossNineSecondChanceAloneOnlyHeals) {
    attackOnce<BOSS09>({false, true}, 5000);
    EXPECT_EQ(hero->damages(), Floats{95});
}

TEST_F(BossSkills, BossTenExtraAttacksNestInsideTheAttackThatStartedThem) {
    attackOnce<BOSS10>({true, true});
    // Normal attack, fake news 90 and its extra attack (rolls fail), then plagiarism 280 and its extra attack.
    EXPECT_EQ(dice.asked, (Floats{20, 20, 20, 20, 20, 20}));
    EXPECT_EQ(hero->damages(), (Floats{125, 90, 125, 280, 125}));
    EXPECT_EQ(bossWords(), (Words{"fake news", "cause 90 dmg", "cause 125 dmg", "Plagiarism idea", "cause 280 dmg",
                                  "cause 125 dmg"}));
}

TEST_F(BossSkills, BossTenExtraAttackStartsItsOwnChain) {
    attackOnce<BOSS10>({true, false, false, true});
    EXPECT_EQ(hero->damages(), (Floats{125, 90, 125, 280, 125}));
}

TEST_F(BossSkills, BossElevenRollsFourChancesThenDumpsAlways) {
    attackOnce<BOSS11>({});
    expectRound({16, 16, 25, 16, 15}, {105, 160}, {"cause 105 dmg", "dump BTC price!!", "cause 160 dmg"});
    EXPECT_TRUE(effects_->isMagic1Played);
}

TEST_F(BossSkills, BossElevenDumpStrikesHarderAboveHalfLife) {
    const struct {
        float life, strike;
    } cases[] = {{40000, 350}, {23000, 350}, {22999, 250}, {20000, 250}};
    for (const auto& c : cases) {
        restart();
        BOSS11& boss = fightWith<BOSS11>(dice);
        boss.attr.lifeValue = c.life;
        dice.script = {true};
        boss.skill_01();
        EXPECT_EQ(hero->damages(), Floats{c.strike}) << c.life;
    }
}

TEST_F(BossSkills, BossElevenRunsItsSkillsInRollOrderWithTheNewsChainInside) {
    attackOnce<BOSS11>({true, true, false, false});
    // Dump twice (160 each), control news 130 with its extra attack (105, dump 160).
    EXPECT_EQ(hero->damages(), (Floats{105, 160, 160, 130, 105, 160}));
}

TEST_F(BossSkills, BossElevenFiatHealsFivePercentAndRaisesRegenerationUpToFifty) {
    BOSS11& boss = fightWith<BOSS11>(dice);
    boss.attr.lifeValue = 40000;
    boss.skill_o3();
    EXPECT_EQ(boss.attr.lifeValue, 42300);
    EXPECT_EQ(boss.attr.lifeGenerationRate, 36);
    EXPECT_EQ(bossWords().back(), "fiat is everything!!");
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
    BOSS11& boss = fightWith<BOSS11>(dice);
    boss.skill_o4();
    EXPECT_FLOAT_EQ(boss.attr.atk, 110.25f);
    EXPECT_EQ(bossWords().back(), "high tax");
    boss.attr.atk = 240;
    boss.skill_o4();
    EXPECT_EQ(boss.attr.atk, 250);
}

TEST_F(BossSkills, ASkillChainStopsAtItsCapInsteadOfExhaustingTheStack) {
    BOSS05& boss = fightWith<BOSS05>(dice);
    dice.script.assign(1000, true);
    boss.attackBtn();
    EXPECT_EQ(hero->damages().size(), 1u + BossTemplate::kMaxChainDepth);
}

// Boss 7's armour, on every blow it receives.

TEST_F(BossSkills, BossSevenLegalArmourTakesAQuarterOfTheBlow) {
    const struct {
        bool armour;
        float lost;
    } cases[] = {{true, 25}, {false, 100}};
    for (const auto& c : cases) {
        restart();
        BOSS07& boss = fightWith<BOSS07>(dice);
        dice.script = {false, c.armour};  // not critical; armour
        boss.takeDamage(120, 0, 0);       // 120 - def 20 = 100
        EXPECT_EQ(dice.asked, (Floats{0, 60, 70}));
        EXPECT_EQ(boss.attr.lifeValue, 10000 - c.lost);
        EXPECT_EQ(boss.reduceDmgSk2, c.armour ? 0.25f : 1.f);
        const Words expected = c.armour ? Words{"legal armor !!", "HP -25"} : Words{"HP -100"};
        EXPECT_EQ(bossWords(), expected);
    }
}

TEST_F(BossSkills, BossSevenArmourTruncatesAndStillCostsAtLeastOne) {
    BOSS07& boss = fightWith<BOSS07>(dice);
    dice.script = {false, true};
    boss.takeDamage(27, 0, 0);  // 7 x 0.25 = 1.75
    EXPECT_EQ(boss.attr.lifeValue, 9999);
}

TEST_F(BossSkills, BossTenCountsTwentyTwoExtraDamageWhateverTheAttackerPassed) {
    for (float passed : {0.f, 1.f, 500.f}) {
        restart();
        BOSS10& boss = fightWith<BOSS10>(dice);
        boss.takeDamage(100, 0, passed);  // (100 - 75) + 22
        EXPECT_EQ(boss.attr.lifeValue, 19000 - 47) << passed;
    }
}

} // namespace
} // namespace orvo::testing

namespace orvo::testing {
namespace {

// With the game's own dice a chance of x percent succeeds for floor(x) + 1 of every 100 draws.
TEST_F(BossBench, WithTheGameDiceLegalArmourHoldsForSixtyOneBlowsInAHundred) {
    BOSS07& boss = fight<BOSS07>();
    boss.attr.maxLifeValue = boss.attr.lifeValue = 1e9f;
    constexpr int kBlows = 20000;
    int armoured = 0;
    for (int i = 0; i < kBlows; ++i) {
        boss.takeDamage(120, 0, 0);
        armoured += boss.reduceDmgSk2 == 0.25f ? 1 : 0;
    }
    const double share = static_cast<double>(armoured) / kBlows;
    EXPECT_NEAR(share, 0.61, 5 * std::sqrt(0.61 * 0.39 / kBlows));
}

} // namespace
} // namespace orvo::testing
