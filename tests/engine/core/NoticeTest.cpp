// The engine's notice band: lines by source, and the ones the player may tap away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Notice.h"

namespace orvo {
namespace {

// Posts lines to the notice band and taps it at fixed points, then checks which lines are left,
// how high the band is and whether the tap was taken. Notice is called statically, so its lines
// and its memory of dismissed sources are shared by the whole process. That is why the fixture
// resets it before and after each test. Heights come from Notice's own constants, while the area's
// top edge is fixed at 1080.
class NoticeBand : public ::testing::Test {
protected:
    void SetUp() override { Notice::reset(); }
    void TearDown() override { Notice::reset(); }
    // Reference points (y up): the top edge of the area is 1080.
    static constexpr Vec2 kOnTheBand{960.f, 1060.f};
    static constexpr Vec2 kBelowTheBand{960.f, 900.f};
};

TEST_F(NoticeBand, ATapOnTheBandTakesAwayOnlyTheLinesThePlayerMayDismiss) {
    Notice::post("save", "Progress could not be saved: the disk is full");
    Notice::post("storage", "Progress is kept only until this tab closes", Notice::Dismiss::OnTap);
    const float twoLines = Notice::bandHeight();
    EXPECT_GT(twoLines, 2 * Notice::kLineHeight);

    // The missed tap comes first, while both lines still stand, so it shows that a tap elsewhere
    // neither counts nor removes a line.
    EXPECT_FALSE(Notice::tapAt(kBelowTheBand));
    EXPECT_EQ(Notice::lines().size(), 2u) << "a tap below the band is the scene's";

    EXPECT_TRUE(Notice::tapAt(kOnTheBand));
    EXPECT_EQ(Notice::lines(), std::vector<std::string>{"Progress could not be saved: the disk is full"});
    EXPECT_LT(Notice::bandHeight(), twoLines);

    EXPECT_FALSE(Notice::tapAt(kOnTheBand)) << "the line that must stay does";
    EXPECT_EQ(Notice::lines().size(), 1u);
}

TEST_F(NoticeBand, ADismissedSourceIsNotShownAgainButOthersAre) {
    Notice::post("storage", "Progress is kept only until this tab closes", Notice::Dismiss::OnTap);
    ASSERT_TRUE(Notice::tapAt(kOnTheBand));
    EXPECT_EQ(Notice::bandHeight(), 0.f);

    Notice::post("storage", "Progress is kept only until this tab closes", Notice::Dismiss::OnTap);
    EXPECT_EQ(Notice::of("storage"), "") << "the player has read it";
    EXPECT_FALSE(Notice::tapAt(kOnTheBand)) << "an empty band takes no tap";

    Notice::post("save", "Progress could not be saved");
    EXPECT_EQ(Notice::of("save"), "Progress could not be saved");
}

TEST_F(NoticeBand, TheBandLiesAlongTheTopAndGrowsDownWithEachLine) {
    struct Case {
        int lines;
        float lowestTappedY;  // a point just inside the band's lower edge
    } const cases[] = {
        {1, 1080.f - Notice::kLineHeight - 2 * Notice::kMargin + 1.f},
        {2, 1080.f - 2 * Notice::kLineHeight - 2 * Notice::kMargin + 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // SetUp runs once per test, not once per case. Without this reset "line0", dismissed in
        // the first case, would stay hidden in the second and the band would be one line short.
        Notice::reset();
        for (int i = 0; i < c.lines; ++i)
            Notice::post("line" + std::to_string(i), "text", Notice::Dismiss::OnTap);
        // The case's point lies 1 above the lower edge, so 2 less is 1 below it. The miss must be
        // tried before the hit, because the hit empties the band.
        EXPECT_FALSE(Notice::tapAt({960.f, c.lowestTappedY - 2.f}));
        EXPECT_TRUE(Notice::tapAt({960.f, c.lowestTappedY}));
        EXPECT_TRUE(Notice::lines().empty());
    }
}

} // namespace
} // namespace orvo
