/*
 * Writes lines to the two battle logs through LogControl and reads them back from the Text objects
 * L1 to L6 of each column. A new line enters at L1 and pushes the others down, and the seventh
 * push drops the oldest. Lines from setBattleLogString() get an arrow that alternates between ">"
 * and ">>" for each column separately, followed by a colour tag. That alternation outlives both
 * cleaning a column and loading a new battle, so the expected arrow depends on the earlier calls
 * in a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/presentation/LogControl.h"

namespace orvo::testing {
namespace {

class BattleLog : public BattleStage {
protected:
    std::string line(const char* column, int n) const {
        return at<Text>(std::string("hud/") + column + "/L" + std::to_string(n)).text;
    }
    // Returned from L1 to L6, so the newest line comes first.
    std::vector<std::string> columnLines(const char* column) const {
        std::vector<std::string> out;
        for (int n = 1; n <= 6; ++n) out.push_back(line(column, n));
        return out;
    }
    // Builds the expected text of an attack line; the arrow stands before the colour tag and is
    // not coloured by it.
    static std::string atk(const std::string& arrow, const std::string& word) {
        return arrow + "<color=#caffff>" + word + "</color>";
    }
};

TEST_F(BattleLog, FirstBossAttackIsASingleArrowAndAColouredLineTheTextShowsInColour) {
    load();
    LogControl::setBattleLogString("cause 8 dmg", PURPOSE::ATK, LOGType::boss);

    const Text& newest = at<Text>("hud/bossLog/L1");
    // The adjacent literals join into one string. The text keeps its tags, while runs() splits it
    // into the pieces to be drawn, with the tags removed and turned into colours.
    EXPECT_EQ(newest.text, ">" "<color=#caffff>" "cause 8 dmg" "</color>");
    const auto runs = newest.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, ">");
    EXPECT_EQ(runs[1].text, "cause 8 dmg");
    EXPECT_EQ(runs[1].color, Color::rgba(0xca, 0xff, 0xff));
    EXPECT_EQ(line("heroLog", 1), "");
}

TEST_F(BattleLog, EachPurposeOpensWithItsColourAndAnythingElseIsWhite) {
    load();
    const struct {
        PURPOSE purpose;
        const char* tag;
    } cases[] = {
        {PURPOSE::ATK, "<color=#caffff>"},        {PURPOSE::ENERGY, "<color=#FFFF00>"},
        {PURPOSE::LIFE, "<color=#00db00>"},       {PURPOSE::TAKEDAMAGE, "<color=#FF3333>"},
        {PURPOSE::SKILL, "<color=#FFFFBB>"},      {PURPOSE::NORMAL, "<color=#ffffff>"},
        {static_cast<PURPOSE>(6), "<color=#ffffff>"}, {static_cast<PURPOSE>(-1), "<color=#ffffff>"},
    };
    for (const auto& c : cases) {
        // Puts the hero's alternation back to the single arrow. Without this the second case would
        // open with ">>" and fail on the arrow instead of the colour.
        LogControl::logNumHero = true;
        LogControl::setBattleLogString("HP +5", c.purpose, LOGType::hero);
        EXPECT_EQ(line("heroLog", 1), std::string(">") + c.tag + "HP +5</color>") << static_cast<int>(c.purpose);
    }
}

TEST_F(BattleLog, SevenLinesPushTheFirstOutAndArrowsAlternate) {
    load();
    for (int i = 1; i <= 7; ++i) LogControl::setBattleLogString("cause " + std::to_string(i) + " dmg", PURPOSE::ATK, LOGType::hero);

    EXPECT_EQ(columnLines("heroLog"), (std::vector<std::string>{
                                          atk(">", "cause 7 dmg"), atk(">>", "cause 6 dmg"), atk(">", "cause 5 dmg"),
                                          atk(">>", "cause 4 dmg"), atk(">", "cause 3 dmg"), atk(">>", "cause 2 dmg")}));
    EXPECT_EQ(columnLines("bossLog"), std::vector<std::string>(6));
}

TEST_F(BattleLog, ColumnsAlternateIndependently) {
    load();
    LogControl::setBattleLogString("a", PURPOSE::ATK, LOGType::hero);
    LogControl::setBattleLogString("b", PURPOSE::ATK, LOGType::boss);
    LogControl::setBattleLogString("c", PURPOSE::ATK, LOGType::boss);
    LogControl::setBattleLogString("d", PURPOSE::ATK, LOGType::boss);
    LogControl::setBattleLogString("e", PURPOSE::ATK, LOGType::hero);

    // The hero's second line gets ">>" although three boss lines came between, so the columns
    // don't share one alternation.
    EXPECT_EQ(line("heroLog", 1), atk(">>", "e"));
    EXPECT_EQ(line("heroLog", 2), atk(">", "a"));
    EXPECT_EQ(line("bossLog", 1), atk(">", "d"));
    EXPECT_EQ(line("bossLog", 2), atk(">>", "c"));
    EXPECT_EQ(line("bossLog", 3), atk(">", "b"));
}

TEST_F(BattleLog, CleaningAColumnEmptiesOnlyItAndKeepsItsAlternation) {
    load();
    LogControl::setBattleLogString("hero", PURPOSE::ATK, LOGType::hero);
    LogControl::setBattleLogString("boss", PURPOSE::ATK, LOGType::boss);

    LogControl::cleanBossLog();
    EXPECT_EQ(columnLines("bossLog"), std::vector<std::string>(6));
    EXPECT_EQ(line("heroLog", 1), atk(">", "hero"));

    LogControl::setBattleLogString("next", PURPOSE::ATK, LOGType::boss);
    // The boss column took ">" before it was cleaned, so its next line continues with ">>" even
    // though it is now the only one.
    EXPECT_EQ(line("bossLog", 1), atk(">>", "next"));

    LogControl::cleanHeroLog();
    EXPECT_EQ(columnLines("heroLog"), std::vector<std::string>(6));
    EXPECT_EQ(line("bossLog", 1), atk(">>", "next"));
}

TEST_F(BattleLog, PlayerLogPushesPreformattedLinesAndIgnoresUnknownColumns) {
    load();
    LogControl::setPlayerLog(LOGType::boss, "first");
    LogControl::setPlayerLog(LOGType::boss, "second");
    // The value 2 is neither hero nor boss; the line must reach no column.
    LogControl::setPlayerLog(static_cast<LOGType>(2), "lost");

    // Lines pushed this way appear exactly as given, with no arrow or colour added.
    EXPECT_EQ(columnLines("bossLog"), (std::vector<std::string>{"second", "first", "", "", "", ""}));
    EXPECT_EQ(columnLines("heroLog"), std::vector<std::string>(6));
}

TEST_F(BattleLog, FirstFrameEmptiesTheLinesAndANewBattleContinuesTheArrows) {
    load(false);
    // load(false) holds back the first frame, which leaves time to place a text that the log's
    // start has to clear.
    at<Text>("hud/heroLog/L3").text = "left from the scene data";
    step();
    EXPECT_EQ(columnLines("heroLog"), std::vector<std::string>(6));

    LogControl::setBattleLogString("one", PURPOSE::ATK, LOGType::hero);
    load();
    EXPECT_EQ(line("heroLog", 1), "");
    LogControl::setBattleLogString("two", PURPOSE::ATK, LOGType::hero);
    // "one" used the single arrow in the previous battle. Loading empties the column but doesn't
    // reset the alternation, so "two" gets ">>".
    EXPECT_EQ(line("heroLog", 1), atk(">>", "two"));
}

TEST_F(BattleLog, LinesBeforeTheLogHasStartedAreDroppedSafely) {
    load(false);
    LogControl::setBattleLogString("too early", PURPOSE::ATK, LOGType::boss);
    // The first frame runs after the early call, and the column is still empty: the line isn't
    // kept back and shown later.
    step();
    EXPECT_EQ(columnLines("bossLog"), std::vector<std::string>(6));
}

} // namespace
} // namespace orvo::testing
