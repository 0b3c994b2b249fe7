/*
 * Drives the weather through a battlefield bench with scripted random draws and counts frames to
 * pin when it rolls and what a roll changes. Time passes only through step(), and the number of
 * recorded draw ranges tells how many rolls have happened. A test scripts its draws first, steps
 * to the roll it wants, then reads the rain, sound, sky, fire and the dragon's attack bound. In
 * these tests a draw of 0 is clear, 15 heavy rain and 16 light rain.
 */
#include <gtest/gtest.h>

#include "AllyBench.h"

namespace orvo::testing {
namespace {

class Weather : public AllyBench {
protected:
    void SetUp() override {
        AllyBench::SetUp();
        addDragon();
        weather = &addWeather();
        // The tests expect rain to be emitting still when its 15 s are over, so both systems loop
        // from before the first frame.
        weather->lightRain->looping = true;
        weather->heavyRain->looping = true;
        step();
    }
    std::size_t rolls() const { return BattlefieldDraws::scriptedRanges().size(); }
    // Steps until the weather has rolled n times in all; the frames that took.
    int stepUntilRolls(std::size_t n) {
        int frames = 0;
        // The cap of 60 s of frames ends the loop when no roll comes, and the check below then
        // reports the shortfall instead of hanging.
        while (rolls() < n && frames < 60 * kFramesPerSecond) {
            step();
            ++frames;
        }
        EXPECT_EQ(rolls(), n);
        return frames;
    }
    int bound() const { return DragonAnimControler::me->probabilityOfDragonAtttack; }
    bool darkSky() const { return weather->darkSky->activeSelf(); }
    bool fire() const { return weather->fireObjs[0]->activeSelf() && weather->fireObjs[1]->activeSelf(); }
    // Not the negation of fire(): with just one of the two objects lit both helpers are false, so
    // a half-lit state fails either check.
    bool noFire() const { return !weather->fireObjs[0]->activeSelf() && !weather->fireObjs[1]->activeSelf(); }

    WeatherController* weather = nullptr;
};

struct RainRow {
    const char* name;
    int roll;
    int dragonBound;
    bool darkSky;
};

TEST_F(Weather, RainLastsAtLeastFifteenSecondsUntilAClearRoll) {
    const RainRow rows[] = {{"light", 16, 6, false}, {"heavy", 15, 4, true}};
    for (const RainRow& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleSystem& rain = row.roll == 16 ? *weather->lightRain : *weather->heavyRain;
        AudioSource& sound = row.roll == 16 ? *weather->lightRainSound : *weather->heavyRainSound;
        // The roll counts below start from 1 again for the second row, so scripting new draws has
        // to begin a new record of ranges.
        BattlefieldDraws::scriptDraws({0, row.roll, 0});
        stepUntilRolls(1);  // a clear second
        EXPECT_EQ(stepUntilRolls(2), kFramesPerSecond) << "one roll a second";
        EXPECT_EQ(BattlefieldDraws::scriptedRanges()[1], (BattlefieldDraws::Range{0, 30}));
        EXPECT_TRUE(weather->isInCD);
        EXPECT_TRUE(rain.isEmitting());
        EXPECT_TRUE(sound.isPlayingClip());
        EXPECT_EQ(bound(), row.dragonBound);
        EXPECT_EQ(darkSky(), row.darkSky);

        // Stops one frame short of 15 s, so that the next single step proves the exact frame on
        // which the wait ends.
        step(15 * kFramesPerSecond - 1);
        EXPECT_EQ(rolls(), 2u) << "no roll while it rains";
        EXPECT_TRUE(weather->isInCD);
        step();
        EXPECT_FALSE(weather->isInCD) << "15 s of rain";
        EXPECT_TRUE(rain.isEmitting()) << "the rain goes on until a clear roll";
        step(kFramesPerSecond - 1);
        EXPECT_EQ(rolls(), 2u);
        step();
        EXPECT_EQ(rolls(), 3u);
        EXPECT_FALSE(rain.isEmitting());
        EXPECT_FALSE(sound.isPlayingClip());
        EXPECT_EQ(bound(), 10);
        EXPECT_FALSE(darkSky());
    }
}

// Fire shows on clear rolls from rank 3 on and goes out with heavy rain; a light rain rolled over a
// heavy one whose 15 s are over plays both and lifts the dark sky.
TEST_F(Weather, FireFromRankThreeOnClearSkies) {
    // One draw for each roll stepped to below; the second and third are both clear, so rank 3
    // alone explains the fire at the third.
    BattlefieldDraws::scriptDraws({15, 0, 0, 15, 16, 0});
    stepUntilRolls(1);  // heavy rain before rank 3
    stepUntilRolls(2);  // clear
    EXPECT_TRUE(noFire());
    EXPECT_FALSE(weather->fireSound->isPlayingClip());

    WeatherController::setPlayAtRank3();
    stepUntilRolls(3);
    EXPECT_TRUE(fire());
    EXPECT_TRUE(weather->fireSound->isPlayingClip());

    stepUntilRolls(4);  // heavy
    EXPECT_TRUE(noFire());
    EXPECT_FALSE(weather->fireSound->isPlayingClip());
    EXPECT_TRUE(darkSky());
    // 15 s of rain without a roll, then the usual second before the next one, makes 16 s.
    EXPECT_EQ(stepUntilRolls(5), 16 * kFramesPerSecond);  // light, over the heavy rain not yet cleared
    EXPECT_TRUE(weather->heavyRain->isEmitting());
    EXPECT_TRUE(weather->lightRain->isEmitting());
    EXPECT_FALSE(darkSky());
    EXPECT_EQ(bound(), 6);
    EXPECT_TRUE(noFire());

    stepUntilRolls(6);  // clear
    EXPECT_FALSE(weather->heavyRain->isEmitting());
    EXPECT_FALSE(weather->lightRain->isEmitting());
    EXPECT_TRUE(fire());
}

} // namespace
} // namespace orvo::testing
