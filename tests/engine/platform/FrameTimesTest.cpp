// The page's frame counters: median and 99th percentile by nearest rank over the frames held, the
// oldest frames dropping out once the ring is full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/FrameTimes.h"

namespace orvo {
namespace {

struct Case {
    std::string name;
    std::size_t kept;
    std::vector<double> intervals;
    double median;
    double p99;
};

class FrameTimesCases : public ::testing::TestWithParam<Case> {};

TEST_P(FrameTimesCases, SummariseTheFramesHeld) {
    const Case& c = GetParam();
    FrameTimes times(c.kept);
    for (double ms : c.intervals) times.add(ms, ms / 2);
    EXPECT_EQ(times.frames(), c.intervals.size());
    EXPECT_DOUBLE_EQ(times.intervals().median, c.median);
    EXPECT_DOUBLE_EQ(times.intervals().p99, c.p99);
    // The work is kept beside its frame and summarised the same way.
    EXPECT_DOUBLE_EQ(times.work().median, c.median / 2);
    EXPECT_DOUBLE_EQ(times.work().p99, c.p99 / 2);
}

std::vector<double> steadyWithOneSpike() {
    std::vector<double> v(199, 16.7);
    v.push_back(80);
    return v;
}

std::vector<double> hundredWithTwoSpikes() {
    std::vector<double> v(98, 16.0);
    v.push_back(40);
    v.push_back(50);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimes, FrameTimesCases,
    ::testing::Values(
        Case{"None", 10, {}, 0, 0},
        Case{"One", 10, {20}, 20, 20},
        Case{"UnsortedOddCount", 10, {30, 10, 20}, 20, 30},
        // Nearest rank: of an even count the lower middle one.
        Case{"EvenCountTakesTheLowerMiddle", 10, {10, 40, 20, 30}, 20, 40},
        // One frame in 200 is past the 99th percentile; two in 100 are not.
        Case{"OneSpikeInTwoHundredStaysOutOfP99", 600, steadyWithOneSpike(), 16.7, 16.7},
        Case{"TwoSpikesInAHundredReachP99", 600, hundredWithTwoSpikes(), 16, 40},
        // Only the last three are held: the slow start has dropped out.
        Case{"OldestDropOut", 3, {90, 80, 70, 10, 12, 11}, 11, 12},
        Case{"NothingKeptMeansOne", 0, {5, 7}, 7, 7}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

} // namespace
} // namespace orvo
