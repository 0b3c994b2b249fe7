/*
 * Feeds a timer hand-made frame lengths and checks on which polls it fires, in its one-shot,
 * repeating, count-down and count-up forms. Time::beginFrame sets the length of a frame, and a
 * poll adds that length to the timer and runs the action once the interval is reached. Time is
 * global, so the fixture resets it around each test. The timer's fields are read directly to see
 * what a run, a reset or a finished loop leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/combat/VsTimer.h"

using namespace orvo;

namespace {

class VsTimerTest : public ::testing::Test {
protected:
    void SetUp() override { Time::reset(); }
    // One test halves the time scale, which would slow the timers of later tests if it stayed.
    void TearDown() override { Time::reset(); }
};

// Runs one poll per frame over the given frame lengths; returns the 1-based polls that fired.
template <class Poll> std::vector<int> firingPolls(const std::vector<float>& deltas, Poll poll) {
    std::vector<int> fired;
    for (std::size_t i = 0; i < deltas.size(); ++i) {
        Time::beginFrame(deltas[i]);
        bool ran = false;
        // The action only sets a flag, so a poll that ran it twice would still be listed once.
        poll([&] { ran = true; });
        if (ran) fired.push_back(static_cast<int>(i) + 1);
    }
    return fired;
}

std::vector<float> repeat(float dt, int n) { return std::vector<float>(static_cast<std::size_t>(n), dt); }

TEST_F(VsTimerTest, StartsIdleWithItsInterval) {
    VsTimer t(0.7f);
    EXPECT_FLOAT_EQ(t.timer, 0.f);
    EXPECT_FLOAT_EQ(t.interval_Second, 0.7f);
    EXPECT_FALSE(t.isAlreadyDo);
    EXPECT_EQ(t.nowLimitLoopValue, 0);
    EXPECT_FALSE(t.isLimitLoopStarted);
}

// Frame lengths in seconds, one poll each, and the polls expected to fire, counted from 1.
struct FiringCase {
    std::string what;
    float interval;
    std::vector<float> deltas;
    std::vector<int> fires;
};

TEST_F(VsTimerTest, OneShotFiresOnceThenFreezes) {
    const std::vector<FiringCase> cases = {
        {"interval 0 fires on the first poll", 0.f, repeat(0.016f, 5), {1}},
        {"1 s at 0.3 s frames", 1.f, repeat(0.3f, 8), {4}},
        {"uneven frames", 1.f, {0.5f, 0.1f, 0.6f, 0.9f, 2.f}, {3}},
        {"zero-length frames do not advance", 0.5f, {0.f, 0.f, 0.25f, 0.f, 0.25f}, {5}},
    };
    for (const auto& c : cases) {
        VsTimer t(c.interval);
        float sumToFire = 0.f;
        // Adds the lengths in the order the timer does, up to the firing poll. For the uneven row
        // that is 0.5 + 0.1 + 0.6 = 1.2; the later 0.9 and 2 must not be added. Needs a row with
        // at least one firing poll.
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.fires.front()); ++i) sumToFire += c.deltas[i];
        EXPECT_EQ(firingPolls(c.deltas, [&](auto a) { t.ifTimerOkDo(a); }), c.fires) << c.what;
        EXPECT_TRUE(t.isAlreadyDo) << c.what;
        EXPECT_FLOAT_EQ(t.timer, sumToFire) << c.what << ": frozen at the firing poll";
    }
}

TEST_F(VsTimerTest, ResetRestartsTheFullIntervalAndRearms) {
    VsTimer t(1.f);
    auto poll = [&](auto a) { t.ifTimerOkDo(a); };
    EXPECT_TRUE(firingPolls(repeat(0.3f, 3), poll).empty());
    // The timer stands at 0.9 of 1 s. Had the reset kept that, the next poll would fire; from 0 it
    // takes four polls of 0.3 s.
    t.resetThis();
    EXPECT_EQ(firingPolls(repeat(0.3f, 5), poll), (std::vector<int>{4})) << "reset during the wait";
    t.resetThis();
    EXPECT_FALSE(t.isAlreadyDo);
    EXPECT_FLOAT_EQ(t.timer, 0.f);
    EXPECT_EQ(firingPolls(repeat(0.3f, 5), poll), (std::vector<int>{4})) << "reset after firing";
}

TEST_F(VsTimerTest, RepeatDropsTheSurplus) {
    const std::vector<FiringCase> cases = {
        {"interval 0 fires every poll", 0.f, repeat(0.016f, 3), {1, 2, 3}},
        {"0.2 s at 0.15 s frames", 0.2f, repeat(0.15f, 8), {2, 4, 6, 8}},
        {"0.2 s at 0.05 s frames", 0.2f, repeat(0.05f, 12), {4, 8, 12}},
        // Carrying the surplus would fire on polls 2 and 3.
        {"uneven frames", 1.f, {0.9f, 0.9f, 0.5f, 0.5f, 0.2f}, {2, 4}},
    };
    // At 0.15 s frames the timer reaches 0.3 on the second poll and goes back to 0, not to the 0.1
    // left over, so it fires on every second poll.
    for (const auto& c : cases) {
        VsTimer t(c.interval);
        EXPECT_EQ(firingPolls(c.deltas, [&](auto a) { t.ifTimerOkDoLoop(a); }), c.fires) << c.what;
    }
}

TEST_F(VsTimerTest, RepeatOverwritesWhatTheActionDidAndIgnoresTheOneShotFlag) {
    VsTimer t(0.1f);
    t.isAlreadyDo = true;
    Time::beginFrame(0.2f);
    int runs = 0;
    t.ifTimerOkDoLoop([&] {
        ++runs;
        // The timer is set to 0 after the action has run, so an action cannot choose a different
        // start for the next round by writing to it.
        t.timer = 5.f;
    });
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(t.timer, 0.f);
    EXPECT_TRUE(t.isAlreadyDo);
}

TEST_F(VsTimerTest, IsTimerOkStaysTrueAndKeepsCountingUntilReset) {
    VsTimer t(1.f);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        Time::beginFrame(0.4f);
        seen.push_back(t.isTimerOK());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
    // 1.6 is four polls of 0.4 s: isTimerOK neither restarts nor freezes the timer, so the caller
    // has to reset it.
    EXPECT_NEAR(t.timer, 1.6f, 1e-5f);
    EXPECT_FALSE(t.isAlreadyDo);
    t.resetThis();
    Time::beginFrame(0.4f);
    EXPECT_FALSE(t.isTimerOK());
}

TEST_F(VsTimerTest, AdvancesOncePerPollByTheScaledDelta) {
    VsTimer t(10.f);
    Time::beginFrame(0.3f);
    t.isTimerOK();
    // Time is added per poll, not per frame, so a timer polled from two places in one frame runs
    // at double speed.
    t.isTimerOK();
    EXPECT_NEAR(t.timer, 0.6f, 1e-6f) << "two polls in one frame";
    Time::beginFrame(0.3f);
    EXPECT_NEAR(t.timer, 0.6f, 1e-6f) << "a frame without a poll";
    Time::setTimeScale(0.5f);
    Time::beginFrame(0.4f);
    t.isTimerOK();
    // 0.4 s at half scale adds 0.2 to the 0.6 already there.
    EXPECT_NEAR(t.timer, 0.8f, 1e-6f) << "half time scale";
}

TEST_F(VsTimerTest, CountDownRunsStartPlusOneTimesThenReturnsMinusOne) {
    VsTimer t(0.5f);
    std::vector<int> counterAtRun;
    std::vector<int> returned;
    // With an interval of 0.5 s the runs fall on polls 2, 4 and 6, where the timer reaches 0.6,
    // 0.55 and 0.75 after starting again from 0.
    const std::vector<float> deltas = {0.3f, 0.3f, 0.1f, 0.45f, 0.05f, 0.7f, 0.2f, 0.6f, 0.9f};
    for (float dt : deltas) {
        Time::beginFrame(dt);
        // The action sees the counter before it is lowered, and the call returns it afterwards:
        // the run at 2 returns 1, and the run at 0 returns -1, which marks the loop as finished.
        returned.push_back(t.limitLoopToZero_descrease(2, true, [&] { counterAtRun.push_back(t.nowLimitLoopValue); }));
    }
    EXPECT_EQ(counterAtRun, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(returned, (std::vector<int>{2, 1, 1, 0, 0, -1, -1, -1, -1}));
    const float frozen = t.timer;
    Time::beginFrame(1.f);
    EXPECT_EQ(t.limitLoopToZero_descrease(2, false, [&] { counterAtRun.push_back(99); }), -1);
    EXPECT_FLOAT_EQ(t.timer, frozen) << "a finished loop does not advance";

    // Without the reset the counter would stay at -1 and the new start value would be ignored.
    t.resetThis();
    counterAtRun.clear();
    for (int i = 0; i < 6; ++i) {
        Time::beginFrame(0.5f);
        t.limitLoopToZero_descrease(1, false, [&] { counterAtRun.push_back(t.nowLimitLoopValue); });
    }
    EXPECT_EQ(counterAtRun, (std::vector<int>{1, 0})) << "restarted from the new argument";
}

TEST_F(VsTimerTest, CountDownWithNegativeStartNeverRuns) {
    VsTimer t(0.f);
    int runs = 0;
    for (int i = 0; i < 3; ++i) {
        Time::beginFrame(1.f);
        // A start below 0 counts as finished at once: it comes back unchanged, and even with an
        // interval of 0 the timer does not advance.
        EXPECT_EQ(t.limitLoopToZero_descrease(-3, false, [&] { ++runs; }), -3);
    }
    EXPECT_EQ(runs, 0);
    EXPECT_FLOAT_EQ(t.timer, 0.f);
}

struct CountUpCase {
    std::string what;
    int preset;  // -1000: no preset
    int limit;
    std::vector<int> counterAtRun;
    int finalValue;
};

TEST_F(VsTimerTest, CountUpRunsFromPresetPastTheLimit) {
    const std::vector<CountUpCase> cases = {
        {"no preset runs once", -1000, 5, {5}, 6},
        {"preset 3 runs up to the limit", 3, 5, {3, 4, 5}, 6},
        {"preset at the limit runs once", 5, 5, {5}, 6},
        {"preset above the limit never runs", 9, 5, {}, 9},
    };
    // Without a preset the counter starts at the limit itself, hence a single run and a final 6. A
    // counter above the limit means finished, as with preset 9.
    for (const auto& c : cases) {
        VsTimer t(0.25f);
        if (c.preset != -1000) t.setLimitLoopNowValue(c.preset);
        std::vector<int> seen;
        int last = 0;
        // Lengths alternate between 0.1 and 0.2 s, so a run is due on every second poll, and 20
        // polls leave room for far more runs than the three expected at most. The flag varies
        // between polls, yet the expected runs take no account of it.
        for (int i = 0; i < 20; ++i) {
            Time::beginFrame(i % 2 ? 0.2f : 0.1f);
            last = t.limitLoopToZero_increase(c.limit, i % 3 == 0, [&] { seen.push_back(t.nowLimitLoopValue); });
        }
        EXPECT_EQ(seen, c.counterAtRun) << c.what;
        EXPECT_EQ(last, c.finalValue) << c.what;
    }
}

TEST_F(VsTimerTest, CountUpFirstRunWaitsOneInterval) {
    VsTimer t(1.f);
    std::vector<int> returned;
    for (int i = 0; i < 4; ++i) {
        Time::beginFrame(0.4f);
        returned.push_back(t.limitLoopToZero_increase(5, false, [] {}));
    }
    // The timer reads 0.4, 0.8 and 1.2, so the third poll runs the action and lifts the counter
    // past the limit of 5, where it stays.
    EXPECT_EQ(returned, (std::vector<int>{5, 5, 6, 6}));
}

TEST_F(VsTimerTest, PresetIsIgnoredOnceTheLoopHasStarted) {
    VsTimer t(1.f);
    t.setLimitLoopNowValue(2);
    // The first preset itself starts the loop, so this second one has no effect until a reset
    // allows a new preset.
    t.setLimitLoopNowValue(7);
    EXPECT_EQ(t.nowLimitLoopValue, 2);
    t.resetThis();
    EXPECT_EQ(t.nowLimitLoopValue, 2) << "reset keeps the counter";
    t.setLimitLoopNowValue(7);
    EXPECT_EQ(t.nowLimitLoopValue, 7);
}

TEST_F(VsTimerTest, MissingActionIsReportedAndTheTimerCarriesOn) {
    std::vector<std::string> errors;
    auto previous = Debug::setSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    VsTimer t(0.1f);
    Time::beginFrame(0.2f);
    EXPECT_NO_THROW(t.ifTimerOkDoLoop(timerActionMethod{}));
    EXPECT_FLOAT_EQ(t.timer, 0.f);
    // Still the same frame: the repeat above left the timer at 0, and this poll adds the 0.2 s
    // again, which is enough to fire once more.
    EXPECT_NO_THROW(t.ifTimerOkDo(nullptr));
    EXPECT_TRUE(t.isAlreadyDo);
    // The sink refers to the local errors list, so the previous one must be back before this test
    // returns.
    Debug::setSink(previous);
    EXPECT_EQ(errors.size(), 2u);
}

} // namespace
