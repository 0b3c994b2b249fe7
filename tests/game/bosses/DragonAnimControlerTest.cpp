/*
 * Tests a dragon that can be called into the battle: whether it answers, how long it rests, when
 * its lightning strikes and how large the strike is. The calls are static and work through the
 * dragon in `me`, so a case adds one and steps a frame before calling. Chance comes from scripted
 * battlefield draws and time from stepping frames. A call starts the entrance and the rest
 * together, while the lightning waits for an event in the entrance animation. The size of the
 * strike is a plain calculation that needs no dragon.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AllyBench.h"
#include "engine/anim/AnimatorTransition.h"
#include "game/combat/RoleAttribute.h"

namespace orvo::testing {
namespace {

using Dragon = AllyBench;

struct AnswerRow {
    WeatherOption weather;
    // A bound of 10 gives the draws 1 to 9, so an option answered by 1 and 2 has odds of 2 in 9;
    // with 6 they are 2 in 5, with 4 they are 2 in 3.
    int bound;  // the call roll draws from 1 up to this, exclusive
    RandomRangeDragon option;
    std::vector<int> answeringDraws;
};

TEST_F(Dragon, AnswersTheFinisherWithOddsTheWeatherSets) {
    using O = RandomRangeDragon;
    // An option keeps its winning draws and the weather changes how many draws there are. atkMax
    // wins with 1 to 4, but heavy weather stops at 3, so there it answers every time. The last row
    // casts 6 to an option, which no draw answers.
    const AnswerRow rows[] = {
        {WeatherOption::sunny, 10, O::atkMin, {1}},        {WeatherOption::sunny, 10, O::healMin, {1}},
        {WeatherOption::sunny, 10, O::atkNormal, {1, 2}},  {WeatherOption::sunny, 10, O::healNormal, {1, 2}},
        {WeatherOption::sunny, 10, O::healMax, {1, 2, 3}}, {WeatherOption::sunny, 10, O::atkMax, {1, 2, 3, 4}},
        {WeatherOption::light, 6, O::atkMin, {1}},         {WeatherOption::light, 6, O::healNormal, {1, 2}},
        {WeatherOption::light, 6, O::healMax, {1, 2, 3}},  {WeatherOption::light, 6, O::atkMax, {1, 2, 3, 4}},
        {WeatherOption::heavy, 4, O::healMin, {1}},        {WeatherOption::heavy, 4, O::atkNormal, {1, 2}},
        {WeatherOption::heavy, 4, O::healMax, {1, 2, 3}},  {WeatherOption::heavy, 4, O::atkMax, {1, 2, 3}},
        {WeatherOption::sunny, 10, static_cast<O>(6), {}},
    };
    addDragon();
    step();
    for (const AnswerRow& row : rows) {
        SCOPED_TRACE(enumName(row.weather) + " / " + std::to_string(static_cast<int>(row.option)));
        DragonAnimControler::setWeatherCondition(row.weather);
        std::vector<int> answering;
        // Tries each draw the range can give, so `answering` ends up as the full set. The range
        // check demands exactly one draw per call, even for the option that no draw answers.
        for (int a = 1; a < row.bound; ++a) {
            BattlefieldDraws::scriptDraws({a});
            if (DragonAnimControler::randomAndIsCriCanPlay(row.option)) answering.push_back(a);
            ASSERT_EQ(BattlefieldDraws::scriptedRanges(),
                      (std::vector<BattlefieldDraws::Range>{{1, row.bound}}));
        }
        EXPECT_EQ(answering, row.answeringDraws);
    }
    // An unknown weather leaves the odds as they were.
    DragonAnimControler::setWeatherCondition(static_cast<WeatherOption>(7));
    // The table has to end on sunny weather: the 10 expected here is what its last row left
    // behind.
    EXPECT_EQ(DragonAnimControler::me->probabilityOfDragonAtttack, 10);
}

TEST_F(Dragon, WithoutADragonInTheBattleNobodyAnswers) {
    // A draw of 1 wins for each named option in the table above, so only the absence of a dragon
    // can make the answer false.
    BattlefieldDraws::scriptDraws({1});
    EXPECT_FALSE(DragonAnimControler::randomAndIsCriCanPlay(RandomRangeDragon::atkMax));
    EXPECT_FALSE(DragonAnimControler::isInCD());
}

TEST_F(Dragon, RestsFifteenSecondsAfterACallAndIgnoresCallsMeanwhile) {
    DragonAnimControler& dragon = addDragon();
    step();
    DragonAnimControler::startDragonAttk01();
    EXPECT_TRUE(DragonAnimControler::isInCD());
    EXPECT_TRUE(dragonAnim_->isTriggerSet("flyDown"));
    step();
    EXPECT_EQ(dragon.dragonStartParticle->particleCount(), 1);

    step(10 * kFramesPerSecond);
    // This case sets up no transition to use up the trigger, so it is cleared by hand; a second
    // entrance could not be told from the first otherwise.
    dragonAnim_->resetTrigger("flyDown");
    DragonAnimControler::startDragonAttk01();  // resting: no second entrance, the rest goes on
    EXPECT_FALSE(dragonAnim_->isTriggerSet("flyDown"));
    // One frame, 10 s and 5 s less two frames add up to one frame short of 15 s; the single step
    // further down completes them.
    step(5 * kFramesPerSecond - 2);
    EXPECT_TRUE(DragonAnimControler::isInCD());
    step();
    EXPECT_FALSE(DragonAnimControler::isInCD()) << "15 s after the first call";
    EXPECT_EQ(dragon.dragonStartParticle->particleCount(), 1);

    DragonAnimControler::startDragonAttk01();
    step();
    EXPECT_EQ(dragon.dragonStartParticle->particleCount(), 2);
    EXPECT_TRUE(DragonAnimControler::isInCD());
}

// The animation's timed event starts the lightning: the sound 0.7 s later, three bursts 0.2 s
// apart after 2 s, and the glow inside the dragon until the last burst.
TEST_F(Dragon, LightningFollowsTheAnimationsEvent) {
    DragonAnimControler& dragon = addDragon();
    // Looping, so the glow has to be stopped and cannot simply run out.
    dragon.lightInDragon->looping = true;
    AnimatorState& flyDown = dragon.gameObject().addComponent<AnimatorState>();
    flyDown.name = "flyDown";
    // The event lies at 1 s of a 3 s state, well before its end. The transition below leads into
    // this state when a call sets the trigger of the same name.
    flyDown.length = 3.f;
    flyDown.eventTimes = {1.f};
    flyDown.eventNames = {DragonAnimControler::kLightningEvent};
    AnimatorTransition& down = dragon.gameObject().addComponent<AnimatorTransition>();
    down.to = "flyDown";
    down.trigger = "flyDown";
    step();
    EXPECT_FALSE(dragon.lightInDragon->isEmitting());

    DragonAnimControler::startDragonAttk01();
    int frames = 0;
    // Bounded at 3 s, so an event that does not come ends in the assertion below and not in an
    // endless loop.
    while (!dragonAnim_->isTriggerSet("atk1") && frames < 3 * kFramesPerSecond) {
        step();
        ++frames;
    }
    ASSERT_TRUE(dragonAnim_->isTriggerSet("atk1")) << "the animation never called the dragon's breath";
    EXPECT_NEAR(frames * kDelta, 1.f, 0.1f);
    EXPECT_TRUE(dragon.lightInDragon->isEmitting());
    AudioSource& sound = *fightSounds_->dragonLightingSound;

    // Time now counts from the breath, and the waits look shortly before and after an expected
    // moment, as with 0.6 s and 0.75 s around the sound at 0.7 s.
    seconds(0.6f);
    EXPECT_FALSE(sound.isPlaying());
    seconds(0.15f);
    EXPECT_TRUE(sound.isPlaying()) << "0.75 s after the breath";
    seconds(1.2f);  // 1.95 s
    EXPECT_EQ(dragon.lightAtk->particleCount(), 0);
    // One burst by 2.25 s and three by 2.7 s, at 0.2 s apart, put the first one later than 2.05 s:
    // the gap also precedes the first burst.
    seconds(0.3f);  // 2.25 s
    EXPECT_EQ(dragon.lightAtk->particleCount(), 1);
    EXPECT_TRUE(dragon.lightInDragon->isEmitting());
    seconds(0.45f);  // 2.7 s
    EXPECT_EQ(dragon.lightAtk->particleCount(), 3);
    EXPECT_FALSE(dragon.lightInDragon->isEmitting());
    // Long enough for a fourth burst to show, if there were one; the counter is back at 0 for the
    // next call.
    seconds(2.f);
    EXPECT_EQ(dragon.lightAtk->particleCount(), 3);
    EXPECT_EQ(dragon.counter, 0);
}

TEST_F(Dragon, StrikeIsSizedFromTheHerosMaximumEnergyAndLife) {
    RoleAttribute hero;
    // Knight is 9 x energy plus half the life, 900 + 400 = 1300; Fighter is 10 x energy plus 0.4 x
    // life, 1000 + 320 = 1320. The second set of values leaves a fraction, which is dropped:
    // 1580.5 becomes 1580.
    hero.setMaxEnergyValue(100).setMaxLifeValue(800);
    EXPECT_EQ(DragonAnimControler::strikeOf(HeroJob::Knight, hero), 1300);
    EXPECT_EQ(DragonAnimControler::strikeOf(HeroJob::Fighter, hero), 1320);
    EXPECT_EQ(DragonAnimControler::strikeOf(HeroJob::None, hero), 0);
    hero.setMaxEnergyValue(120).setMaxLifeValue(1001);
    EXPECT_EQ(DragonAnimControler::strikeOf(HeroJob::Knight, hero), 1580);   // 1080 + 500.5
    EXPECT_EQ(DragonAnimControler::strikeOf(HeroJob::Fighter, hero), 1600);  // 1200 + 400.4
}

} // namespace
} // namespace orvo::testing
