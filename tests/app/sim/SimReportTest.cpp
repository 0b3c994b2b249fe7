// The simulator's report: percentiles, the chance a roll really has, the per-boss summary, the
// CSV and the pictures.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/orvo-sim/Plots.h"
#include "app/orvo-sim/Report.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

// Nearest rank picks a value from the sample and never averages two. The ten shuffled numbers sort
// to 1 to 10, so the median is the fifth, 5, and not 5.5. A single value is its own every
// percentile, and an empty sample has no spread.
TEST(SimReport, PercentilesByNearestRank) {
    const auto s = spreadOf({10, 1, 9, 2, 8, 3, 7, 4, 6, 5});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->p10, 1);
    EXPECT_EQ(s->median, 5);
    EXPECT_EQ(s->p90, 9);
    const auto one = spreadOf({4});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->p10, 4);
    EXPECT_EQ(one->p90, 4);
    EXPECT_FALSE(spreadOf({}));
}

// Draws are whole numbers from 0 to 99 and a draw equal to the stated chance still succeeds: 25
// wins on 0 to 25, which is 26 draws, and 4.5 wins on 0 to 4, which is 5. Results stay within 0
// and 100.
TEST(SimReport, ARollOfPSucceedsForFloorPPlusOneDraws) {
    struct Case {
        double stated, roll;
    };
    for (const Case c : {Case{0, 1}, Case{4, 5}, Case{25, 26}, Case{4.5, 5}, Case{99.5, 100}, Case{250, 100}, Case{-1, 0}})
        EXPECT_EQ(chanceOfRoll(c.stated), c.roll) << c.stated;
}

// A run that felled each boss before `boss` in ten seconds times its number, then died to `boss`
// after three. Bosses count from 1 and their slots from 0, so `boss` must be at least 1.
RunRecord fellTo(int boss, std::uint32_t seed) {
    RunRecord r;
    r.seed = seed;
    r.outcome = Outcome::died;
    r.rankReached = boss;
    for (int b = 1; b < boss; ++b) {
        r.secondsToKill[static_cast<std::size_t>(b - 1)] = 10.0 * b;
        r.secondsFought[static_cast<std::size_t>(b - 1)] = 10.0 * b;
        r.lifeLeft[static_cast<std::size_t>(b - 1)] = 0.5;
    }
    // The fatal fight has a time fought but no time to kill.
    r.secondsFought[static_cast<std::size_t>(boss - 1)] = 3.0;
    return r;
}

// The runs end at bosses 3, 3, 1 and 4. Three of them get as far as boss 3 and two die there,
// hence the rate of 2/3; nobody reaches boss 5.
TEST(SimReport, BossesCountReachesFallsAndDeaths) {
    const auto bosses = summarizeBosses({fellTo(3, 1), fellTo(3, 2), fellTo(1, 3), fellTo(4, 4)});
    EXPECT_EQ(bosses[0].reached, 4);
    EXPECT_EQ(bosses[0].felled, 3);
    EXPECT_EQ(bosses[0].deaths, 1);
    EXPECT_EQ(bosses[2].reached, 3);
    EXPECT_EQ(bosses[2].deaths, 2);
    EXPECT_DOUBLE_EQ(bosses[2].deathRate(), 2.0 / 3.0);
    ASSERT_TRUE(bosses[2].secondsBeforeFall);
    EXPECT_EQ(bosses[2].secondsBeforeFall->median, 3.0);
    ASSERT_TRUE(bosses[1].secondsToKill);
    EXPECT_EQ(bosses[1].secondsToKill->median, 20.0);
    EXPECT_EQ(bosses[4].reached, 0);
}

// Cells outside quotes, so a comma inside an item name does not count.
std::size_t cells(const std::string& row) {
    std::size_t n = 1;
    bool quoted = false;
    for (char ch : row) {
        // A quote doubled inside a quoted cell flips the state twice, leaving it as it was.
        if (ch == '"') quoted = !quoted;
        else if (ch == ',' && !quoted) ++n;
    }
    return n;
}

// Commas and quotes in items and faults must not add cells, nor may the unset values of a blank
// record drop any.
TEST(SimReport, EveryCsvRowHasTheHeadersCells) {
    RunRecord r = fellTo(3, 9);
    r.itemsWon = {"Sword, \"the\" Bright", "Star Book"};
    r.fault = "seed 9, frame 3: a, b";
    EXPECT_EQ(cells(csvRow(r)), cells(csvHeader()));
    EXPECT_EQ(cells(csvRow(RunRecord{})), cells(csvHeader()));
}

TEST(SimPlots, WritesThreePicturesOrNamesWhatFailed) {
    const auto folder = std::filesystem::temp_directory_path() / "orvo-sim-plots-test";
    std::filesystem::remove_all(folder);
    std::string error;
    // The folder was just removed, so writePlots has to create it.
    ASSERT_TRUE(writePlots({fellTo(3, 1), fellTo(2, 2), fellTo(5, 3)}, SimSetup{}, folder.string(), error)) << error;
    for (const char* name : {"survival.png", "time_per_boss.png", "damage_by_source.png"}) {
        SDL_Surface* picture = IMG_Load((folder / name).string().c_str());
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->w, 1200) << name;
        EXPECT_EQ(picture->h, 720) << name;
        SDL_FreeSurface(picture);
    }
    // A path beneath a regular file cannot become a folder. This relies on survival.png having
    // been written above.
    const auto blocked = folder / "survival.png" / "inside";
    EXPECT_FALSE(writePlots({fellTo(3, 1)}, SimSetup{}, blocked.string(), error));
    EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
}

} // namespace
