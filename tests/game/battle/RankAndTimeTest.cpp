/*
 * Checks the rank label and the play clock of a loaded battle scene. RankClock reads both labels
 * from the scene itself, so the tests compare the text shown and not the counters behind it. Each
 * test loads the stage before it touches RankAndTime, whose live component is reached through the
 * static pointer me.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/FrameLoop.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/RankAndTime.h"

namespace orvo::testing {
namespace {

class RankClock : public BattleStage {
protected:
    const std::string& rankText() const { return at<Text>("hud/rankAndTime/rank").text; }
    const std::string& clockText() const { return at<Text>("hud/rankAndTime/time").text; }
};

TEST_F(RankClock, RankShowsTwoDigitsFromTheFirstFrameOn) {
    load();
    EXPECT_EQ(rankText(), "RANK 01");
    const struct {
        int rank;
        const char* text;
    } cases[] = {{9, "RANK 09"}, {10, "RANK 10"}, {11, "RANK 11"}, {2, "RANK 02"}};
    for (const auto& c : cases) {
        RankAndTime::showRank(c.rank);
        EXPECT_EQ(rankText(), c.text);
    }
}

TEST_F(RankClock, TheClockShowsHoursMinutesAndSecondsOfCountedSeconds) {
    // 3725 s is 3600 + 2 * 60 + 5, hence 01:02:05. The last case is one day plus 3661 s: the hours
    // wrap at 24, so the day drops out.
    const struct {
        int counted;
        const char* text;
    } cases[] = {{0, "00:00:00"},    {59, "00:00:59"},     {60, "00:01:00"},   {3599, "00:59:59"},
                 {3725, "01:02:05"}, {86399, "23:59:59"}, {86400 + 3661, "01:01:01"}};
    for (const auto& c : cases) {
        load();
        RankAndTime& clock = *RankAndTime::me;
        clock.totalSec = c.counted;
        step();
        EXPECT_EQ(clockText(), c.text) << c.counted;
    }
}

TEST_F(RankClock, CountsASecondPerFramesReachingOneAndDropsTheSurplus) {
    load();
    EXPECT_EQ(clockText(), "00:00:00");
    seconds(3.f);
    EXPECT_EQ(clockText(), "00:00:03");
    // Frames of 0.75 s: every second frame reaches a second, so 3 s of play count 2.
    for (int i = 0; i < 4; ++i) FrameLoop::step(0.75f);
    EXPECT_EQ(clockText(), "00:00:05");
}

TEST_F(RankClock, AStoppedClockNeverChangesAgain) {
    load();
    seconds(2.f);
    RankAndTime::stopTime();
    // This must be a copy: clockText() returns a reference to the live label, which would be
    // compared with itself below.
    const std::string frozen = clockText();
    seconds(5.f);
    EXPECT_EQ(clockText(), frozen);
    EXPECT_EQ(frozen, "00:00:02");
}

TEST_F(RankClock, TheClockTextComesBackWithinTheSecondAfterOtherCodeWroteOverIt) {
    load();
    seconds(2.f);
    RankAndTime& clock = *RankAndTime::me;
    Text& rank = at<Text>("hud/rankAndTime/rank");
    // The order matters: the last case points clock.time at the rank label, so a case after it
    // would write there while checking the old label. The shownOn pointers are read before any
    // change runs.
    const struct {
        const char* name;
        std::function<void()> change;
        const Text* shownOn;
    } cases[] = {
        {"written over", [&] { clock.time->text = "??"; }, clock.time},
        {"emptied", [&] { clock.time->text.clear(); }, clock.time},
        {"another label", [&] { clock.time = &rank; }, &rank},
    };
    for (const auto& c : cases) {
        c.change();
        step();
        EXPECT_EQ(c.shownOn->text, "00:00:02") << c.name;
    }
}

} // namespace
} // namespace orvo::testing
