/*
 * Tests helper monsters that appear during a fight and are tapped to death. startRandomAction
 * switches summoning on; the field then rolls once a second, and a roll of 1 takes a second draw
 * that picks the monster. Taps lower its life until it dies, but the body stays until
 * stopRandomAction clears the field half a second later. A case that summons again on the same
 * field must therefore stop and wait first. The first kill is remembered in the settings and ends
 * the hint.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AllyBench.h"

namespace orvo::testing {
namespace {

class HelperMonsters : public AllyBench {
protected:
    void SetUp() override {
        AllyBench::SetUp();
        // The step below runs the field's first frame before a case can touch it; a case about
        // that frame, like the one on the hint, adds a field of its own.
        field = &addMonsters();
        step();
    }
    // Counts from the latest scriptDraws on, so cases script again before they expect 0.
    std::size_t draws() const { return BattlefieldDraws::scriptedRanges().size(); }
    int shownMonsters() const {
        int shown = 0;
        for (GameObject* m : field->helpBoss) shown += m->activeSelf() ? 1 : 0;
        return shown;
    }
    // Summoning on, and monster `index` summoned on the first roll.
    void summon(int index) {
        // The 1 wins the summoning roll and the next draw is the index. A failed ASSERT below
        // leaves only this helper, not the case that called it.
        BattlefieldDraws::scriptDraws({1, index});
        TouchObj::startRandomAction();
        seconds(1.f);
        ASSERT_TRUE(field->isStarted);
        ASSERT_EQ(field->nowMonsterIndex, index);
    }
    Animator& animatorOf(int index) const { return *field->helpBoss[static_cast<std::size_t>(index)]->getComponent<Animator>(); }

    TouchObj* field = nullptr;
};

TEST_F(HelperMonsters, SummonedOnlyOnceSummoningIsOnAndNeverTwoAtATime) {
    // A draw of 1 would summon, so 0 draws shows that no roll is made at all, not that the rolls
    // lose.
    BattlefieldDraws::scriptDraws(std::vector<int>(200, 1));
    seconds(20.f);  // boss 1: summoning off
    EXPECT_EQ(draws(), 0u);
    EXPECT_EQ(shownMonsters(), 0);

    // The first second draws 2 and the next one 6, and both lose; the third draws 1 and straight
    // away 3 for the monster. That makes four draws after 3 s, the last from 0 to 5.
    BattlefieldDraws::scriptDraws({2, 6, 1, 3});
    TouchObj::startRandomAction();
    seconds(1.f);
    EXPECT_EQ(draws(), 1u) << "one roll a second";
    EXPECT_FALSE(field->isStarted) << "a roll of 2 in 1 ... 6 brings nobody";
    seconds(2.f);
    EXPECT_EQ(BattlefieldDraws::scriptedRanges(),
              (std::vector<BattlefieldDraws::Range>{{1, 7}, {1, 7}, {1, 7}, {0, 6}}));
    EXPECT_TRUE(field->isStarted);
    EXPECT_EQ(field->nowMonsterIndex, 3);
    EXPECT_TRUE(field->helpBoss[3]->activeSelf());
    EXPECT_EQ(field->hp, 12);
    EXPECT_TRUE(animatorOf(3).isInState("start"));
    EXPECT_TRUE(field->hpObj->activeSelf());
    EXPECT_FLOAT_EQ(field->hpVolume->fillAmount, 1.f);
    EXPECT_TRUE(field->infoObj->activeSelf()) << "nobody has killed a monster yet";

    BattlefieldDraws::scriptDraws(std::vector<int>(200, 1));
    seconds(20.f);
    EXPECT_EQ(draws(), 0u) << "no roll while a monster is on the field";
    EXPECT_EQ(shownMonsters(), 1);
}

struct TapRow {
    int index;
    // Equals the monster's full life, as each tap takes 1; monster 3 starts with 12.
    int taps;
};

TEST_F(HelperMonsters, TappedToDeathWithTheBarShowingWhatIsLeft) {
    const TapRow rows[] = {{0, 8}, {1, 5}, {2, 5}, {3, 12}, {4, 5}, {5, 5}};
    for (const TapRow& row : rows) {
        SCOPED_TRACE("monster " + std::to_string(row.index));
        summon(row.index);
        ParticleSystem& hit = *field->hitMonsterPs[static_cast<std::size_t>(row.index)];
        // Stops one tap short of death. The bar of monster 1 goes 4/5, 3/5, 2/5, 1/5, and each tap
        // adds one particle.
        for (int tap = 1; tap < row.taps; ++tap) {
            field->touchThis();
            step();
            EXPECT_TRUE(animatorOf(row.index).isInState("GetHit"));
            EXPECT_FLOAT_EQ(field->hpVolume->fillAmount, static_cast<float>(row.taps - tap) / row.taps);
            EXPECT_EQ(hit.particleCount(), tap);
        }
        EXPECT_FALSE(field->isAlreadyDie);
        field->touchThis();
        step();
        EXPECT_TRUE(field->isAlreadyDie);
        EXPECT_TRUE(animatorOf(row.index).isInState("Die"));
        EXPECT_FALSE(field->hpObj->activeSelf());
        EXPECT_EQ(killedMark(), "y");
        EXPECT_FALSE(field->infoObj->activeSelf());

        field->touchThis();  // a dead monster takes no more taps
        step();
        EXPECT_EQ(hit.particleCount(), row.taps);
        EXPECT_TRUE(animatorOf(row.index).isInState("Die"));
        EXPECT_TRUE(field->helpBoss[static_cast<std::size_t>(row.index)]->activeSelf()) << "the dead stay";

        // The next row summons on the same field, so this monster has to leave first; 1 s covers
        // the half second that takes.
        TouchObj::stopRandomAction();
        seconds(1.f);
        ASSERT_FALSE(field->isStarted);
    }
}

TEST_F(HelperMonsters, LeaveHalfASecondAfterTheirBossFalls) {
    summon(1);
    // One tap leaves monster 1 with 4 of its 5 life, so the 0 expected further down comes from
    // clearing the field and not from taps.
    field->touchThis();
    TouchObj::stopRandomAction();  // the boss falls with the monster still alive
    step();
    EXPECT_EQ(field->smokes[1]->particleCount(), 1);
    // This wait and the next end on either side of the half second.
    seconds(0.4f);
    EXPECT_TRUE(field->helpBoss[1]->activeSelf());
    seconds(0.15f);
    EXPECT_FALSE(field->helpBoss[1]->activeSelf());
    EXPECT_FALSE(field->isStarted);
    EXPECT_FALSE(field->hpObj->activeSelf());
    EXPECT_FALSE(field->infoObj->activeSelf());
    EXPECT_EQ(field->hp, 0);

    BattlefieldDraws::scriptDraws(std::vector<int>(200, 1));
    seconds(10.f);
    EXPECT_EQ(draws(), 0u) << "summoning waits for the next boss";

    // No monster at a fall: summoning goes on, but not while the chest holds the fight.
    TouchObj::startRandomAction();
    // No frame runs between start and stop, so no monster is out and summoning stays on. The
    // script of ones from above is still in force and lets the last second summon.
    TouchObj::stopRandomAction();
    UIController::isShowNextRankInfo = true;
    seconds(5.f);
    EXPECT_EQ(draws(), 0u);
    UIController::isShowNextRankInfo = false;
    seconds(1.f);
    EXPECT_TRUE(field->isStarted);
}

TEST_F(HelperMonsters, TheHintShowsUntilTheFirstKillUnlessTheSceneClearsIt) {
    // Written before summoning, so the monster appears as if an earlier one had already been
    // killed.
    SettingsStore::current().setString(TouchObj::kKilledMarkKey, "y");
    summon(2);
    EXPECT_FALSE(field->infoObj->activeSelf());

    // A scene that asks for the hint again forgets the kill at its first frame.
    TouchObj& again = addMonsters(1);
    // Set before this field's first frame, which is when the flag takes effect. The older field is
    // disabled for that frame.
    again.isTestInfo = true;
    field->setEnabled(false);
    step();
    EXPECT_EQ(killedMark(), "n");
}

} // namespace
} // namespace orvo::testing
