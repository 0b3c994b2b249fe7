// Holding the attack button of the real battle scene: repeats at the hero's attack speed, and
// stops on the release or when the release is lost.
#include <gtest/gtest.h>

#include "game/battle/BattleStageFixture.h"
#include "game/battle/VsBtnKeepPressHelper.h"
#include "game/combat/RoleAttribute.h"

namespace orvo::testing {
namespace {

constexpr Vec2 kAttackButton{1780.f, 920.f};

class HoldToAttack : public BattleStage {
protected:
    // Counts the runs of the held button's action (the battle's attack) from here on.
    int& countAttacks() {
        attacks_ = 0;
        at<VsBtnKeepPressHelper>("hud/battleButtons/attackBtn").keepPressInvokeMethod.addListener([this] { ++attacks_; });
        return attacks_;
    }
    RoleAttribute& boss() const { return BattleFieldController::getNowBoss()->getThisRoleAttr(); }

private:
    int attacks_ = 0;
};

TEST(HoldToAttackInterval, FollowsTheAttackSpeedDownToAFloor) {
    struct Case {
        float atkSpeed, interval;
    } const cases[] = {{0.f, 0.75f}, {50.f, 0.375f}, {94.f, 0.045f}, {95.f, 0.0375f}, {120.f, 0.0375f}, {-100.f, 1.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(VsBtnKeepPressHelper::intervalFor(c.atkSpeed), c.interval) << c.atkSpeed;
}

TEST_F(HoldToAttack, HeldForASecondTheAttackRunsAtOnceThenOncePerInterval) {
    struct Case {
        HeroJob job;
        float atkSpeed;
        int attacks;  // in one second: at 0 s and 0.75 s; at 0, 0.375 and 0.75 s
    } const cases[] = {{HeroJob::Knight, 0.f, 2}, {HeroJob::Fighter, 50.f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atkSpeed);
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        resetRunStatics();
        savePlayer(c.job);
        load();
        BattleFieldController::getNowHero()->getThisRoleAttr().atkSpeed = c.atkSpeed;
        boss().setMaxLifeValue(10'000'000).setLifeValue(10'000'000);
        int& attacks = countAttacks();

        pointerDown(kAttackButton);
        step();
        EXPECT_EQ(attacks, 1);
        EXPECT_LT(boss().lifeValue, 10'000'000.f) << "the press is the battle's attack";
        step(kFramesPerSecond - 1);
        EXPECT_EQ(attacks, c.attacks);
        pointerUp(kAttackButton);
        step(2 * kFramesPerSecond);
        EXPECT_EQ(attacks, c.attacks) << "nothing after the release";
    }
}

TEST_F(HoldToAttack, ALostReleaseStopsTheRepeat) {
    savePlayer(HeroJob::Knight);
    load();
    int& attacks = countAttacks();
    pointerDown(kAttackButton);
    step();
    // The same pointer comes down elsewhere: its release over the button was never heard.
    pointerDown({960.f, 200.f});
    step(2 * kFramesPerSecond);
    EXPECT_EQ(attacks, 1);

    // The button hidden while held hears no release; shown again, it does not repeat on its own.
    pointerUp({960.f, 200.f});
    pointerDown(kAttackButton);
    step();
    GameObject& button = object("hud/battleButtons/attackBtn");
    button.setActive(false);
    pointerUp(kAttackButton);
    step();
    button.setActive(true);
    step(2 * kFramesPerSecond);
    EXPECT_EQ(attacks, 2);
}

} // namespace
} // namespace orvo::testing
