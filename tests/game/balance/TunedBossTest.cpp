// A boss plays the balance numbers in force: its row on the first frame and its skill chances.
#include <gtest/gtest.h>

#include <memory>

#include "game/balance/Balance.h"
#include "game/bosses/BossBench.h"

namespace orvo::testing {
namespace {

class TunedBoss : public BossBench {};

TEST_F(TunedBoss, RollsItsSkillAtTheChanceInForceAndStrikesWithItsRow) {
    auto tuned = std::make_shared<BalanceTable>(Balance::shipped());
    tuned->bosses[5].atk = 33;
    tuned->bossSkills[5].chance[0] = 30;  // boss 6's manipulation, 80 as shipped
    const BalanceInForce inForce(tuned);
    BOSS06& boss = fight<BOSS06>();
    // A draw of 31 would pass the shipped 80 and fails the 30 in force.
    script({fail(30)});
    boss.attackBtn();
    expectOnlyScriptedRolls();
    EXPECT_EQ(hero->damages(), (std::vector<float>{33}));
    EXPECT_FLOAT_EQ(boss.atkMaxTimer, 0.5f);
    script({pass(30)});
    boss.attackBtn();
    expectOnlyScriptedRolls();
    EXPECT_FLOAT_EQ(boss.atkMaxTimer, 0.45f);
}

} // namespace
} // namespace orvo::testing
