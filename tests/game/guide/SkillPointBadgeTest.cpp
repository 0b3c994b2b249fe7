// The unspent skill points on the buttons that lead to spending them: the main menu's KINGDOM, the
// kingdom's LEARN and its line over it; hidden while nothing is left to spend.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/KingdomStage.h"
#include "game/flow/MenuSceneFixture.h"
#include "game/guide/SkillPointBadge.h"
#include "game/persistence/DataController.h"
#include "support/RunState.h"

namespace orvo::testing {
namespace {

using KingdomBadge = KingdomStage;

TEST_F(KingdomBadge, TheLearnButtonAndTheLineShowTheUnspentPointsAndHideAtNone) {
    const struct {
        int unspent;
        bool shown;
        const char* badge;
        const char* line;
    } cases[] = {{60, true, "60", "Skill points to spend: 60"},
                 {1, true, "1", "Skill points to spend: 1"},
                 {0, false, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unspent);
        test::resetRunState();
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        savePlayer(HeroJob::Knight, c.unspent);
        DataController::setPointNumData(SKILLPOINT::skill02Point, 7);  // spent points are not counted
        loadKingdom();
        EXPECT_EQ(shown("hud/buttons/learnBtn/badge"), c.shown);
        EXPECT_EQ(shown("hud/buttons/toSpend"), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(text("hud/buttons/learnBtn/badge/count"), c.badge);
        EXPECT_EQ(text("hud/buttons/toSpend/text"), c.line);
    }
}

TEST_F(MenuScenes, TheKingdomButtonsBadgeFollowsThePointsWhileTheMenuIsOpen) {
    knownPlayer();
    DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, 0);
    open(&SceneController::changeToMainScene, "main");
    EXPECT_FALSE(shown("hud/buttons/learnBtn/badge"));

    // A reset gives the starting points back, and the badge says so at once.
    tap("hud/buttons/replayBtn");
    tap("hud/showInfo/plate/okBtn");
    ASSERT_TRUE(shown("hud/buttons/learnBtn/badge"));
    EXPECT_EQ(at<Text>("hud/buttons/learnBtn/badge/count").text, "60");

    DataController::plusTotalSkillPoint(5);
    step();
    EXPECT_EQ(at<Text>("hud/buttons/learnBtn/badge/count").text, "65");
}

TEST(SkillPointBadgeText, TheNumberTakesEachPlaceOfItsMark) {
    EXPECT_EQ(SkillPointBadge::textFor("{n}", 12), "12");
    EXPECT_EQ(SkillPointBadge::textFor("Skill points to spend: {n}", 3), "Skill points to spend: 3");
    EXPECT_EQ(SkillPointBadge::textFor("{n} of {n}", 100), "100 of 100");
    EXPECT_EQ(SkillPointBadge::textFor("no mark", 5), "no mark");
}

} // namespace
} // namespace orvo::testing
