// Holding the attack button of the real battle scene: repeats at the hero's attack speed, and
// stops on the release or when the release is lost.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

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
    // A fresh battle whose hero has that attack speed, and where neither fighter falls for a while.
    void freshBattle(HeroJob job, float atkSpeed) {
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        resetRunStatics();
        savePlayer(job);
        load();
        RoleAttribute& hero = BattleFieldController::getNowHero()->getThisRoleAttr();
        hero.atkSpeed = atkSpeed;
        hero.setMaxLifeValue(10'000'000).setLifeValue(10'000'000);
        boss().setMaxLifeValue(10'000'000).setLifeValue(10'000'000);
    }
    // Presses with `press` (its frame is frame 0), keeps it held at frames of `delta` seconds, and
    // tells the frames of the first four actions.
    std::vector<std::int64_t> firstFourActions(const std::function<void()>& press, float delta) {
        actionFrames_.clear();
        at<VsBtnKeepPressHelper>("hud/battleButtons/attackBtn").keepPressInvokeMethod.addListener([this] {
            actionFrames_.push_back(Time::frameCount());
        });
        press();
        FrameLoop::step(delta);
        const std::int64_t pressFrame = Time::frameCount();
        for (int i = 0; i < 400 && actionFrames_.size() < 4; ++i) FrameLoop::step(delta);
        std::vector<std::int64_t> fromPress;
        for (std::int64_t f : actionFrames_) fromPress.push_back(f - pressFrame);
        return fromPress;
    }
    RoleAttribute& boss() const { return BattleFieldController::getNowBoss()->getThisRoleAttr(); }

private:
    int attacks_ = 0;
    std::vector<std::int64_t> actionFrames_;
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

// The first action at the press, then the repeat timer counts from 0: each repeat takes the first
// whole number of frames whose summed deltas reach the interval. Summed in float, 45 sixtieths
// fall just short of 0.75 s, so at 60 frames a second that interval takes 46 frames.
TEST_F(HoldToAttack, TheRepeatsCountFromThePressFrameOn) {
    struct Case {
        float delta, atkSpeed;
        std::array<std::int64_t, 4> frames;
    } const cases[] = {
        {1.f / 32.f, 0.f, {0, 24, 48, 72}},    {1.f / 32.f, 50.f, {0, 12, 24, 36}},
        {1.f / 32.f, 95.f, {0, 2, 4, 6}},      {1.f / 32.f, -100.f, {0, 48, 96, 144}},
        {1.f / 60.f, 0.f, {0, 46, 92, 138}},   {1.f / 60.f, 50.f, {0, 23, 46, 69}},
        {1.f / 60.f, 95.f, {0, 3, 6, 9}},      {1.f / 60.f, -100.f, {0, 91, 182, 273}},
        {0.07f, 0.f, {0, 11, 22, 33}},         {0.07f, 50.f, {0, 6, 12, 18}},
        {0.07f, 95.f, {0, 1, 2, 3}},           {0.07f, -100.f, {0, 22, 44, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.delta << " s, attack speed " << c.atkSpeed);
        freshBattle(HeroJob::Knight, c.atkSpeed);
        const std::vector<std::int64_t> frames = firstFourActions([] { pointerDown(kAttackButton); }, c.delta);
        EXPECT_EQ(frames, std::vector<std::int64_t>(c.frames.begin(), c.frames.end()));
        Input::reset();
    }
}

// A held key or pad button presses the button as a finger does, so it repeats on the same frames.
TEST_F(HoldToAttack, AHeldKeyOrPadButtonRepeatsOnTheFramesOfAHeldFinger) {
    struct Case {
        const char* what;
        std::function<void()> press;
    } const cases[] = {
        {"finger", [] { pointerDown(kAttackButton); }},
        {"Space", [] { Input::queueKey(Key::Space, true); }},
        {"J", [] { Input::queueKey(Key::J, true); }},
        {"pad A", [] { Input::queuePad(PadButton::A, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshBattle(HeroJob::Fighter, 50.f);
        EXPECT_EQ(firstFourActions(c.press, 1.f / 60.f), (std::vector<std::int64_t>{0, 23, 46, 69}));
        Input::reset();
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
