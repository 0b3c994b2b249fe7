// Holding frames to a rate without vsync, on a simulated clock: the frames keep the period on
// average, and a stall is not followed by a burst of catch-up frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/sdl/FrameClock.h"

namespace orvo {
namespace {

constexpr std::uint64_t kTicks = 1'000'000;  // microseconds

// Runs frames whose work takes `work[i % size]` ticks and returns each frame's start time.
std::vector<std::uint64_t> run(FramePacer& pacer, const std::vector<std::uint64_t>& work, int frames,
                               std::uint64_t stallAt = 0, std::uint64_t stall = 0) {
    std::vector<std::uint64_t> starts;
    std::uint64_t now = 1000;
    for (int i = 0; i < frames; ++i) {
        now += pacer.waitBefore(now);
        starts.push_back(now);
        now += work[static_cast<std::size_t>(i) % work.size()];
        if (stall && static_cast<std::uint64_t>(i) == stallAt) now += stall;
    }
    return starts;
}

TEST(FramePacer, FramesKeepTheRateWhateverTheirWork) {
    FramePacer pacer(kTicks, 60);
    const auto starts = run(pacer, {1000, 5000, 300, 12000, 2500}, 600);
    const double average = static_cast<double>(starts.back() - starts.front()) / (starts.size() - 1);
    EXPECT_NEAR(average, 1e6 / 60, 1.0);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 12000u) << i;
}

TEST(FramePacer, AStallStartsTheScheduleAgainInsteadOfRushing) {
    FramePacer pacer(kTicks, 60);
    const auto starts = run(pacer, {2000}, 40, 10, 250000);
    // After the stall every frame is again a full period apart.
    for (std::size_t i = 12; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], pacer.period()) << i;
}

TEST(FramePacer, WorkLongerThanAPeriodIsNeverHeldBack) {
    FramePacer pacer(kTicks, 60);
    const auto starts = run(pacer, {40000}, 20);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 40000u);
}

} // namespace
} // namespace orvo
