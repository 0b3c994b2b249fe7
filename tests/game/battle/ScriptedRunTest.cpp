// A whole battle played by the scripted player that `orvo --headless --script` uses, from a fixed
// seed to the win or the hero's death, with every frame checked against the rules of the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/combat/RoleAttribute.h"

namespace orvo::testing {
namespace {

constexpr float kRunDelta = 1.f / 60.f;  // the rate the script is written for

// What the player has won so far: magic points, unspent skill points and owned items.
int winnings() {
    SettingsStore& store = SettingsStore::current();
    const std::string inventory = store.getString("inventoryeqs");
    const int items = inventory.size() > 2 ? 1 + static_cast<int>(std::count(inventory.begin(), inventory.end(), ',')) : 0;
    return store.getInt("magicpoint") + DataController::getTotalUnUsedSkillPoint() + items;
}

class ScriptedRun : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        previousSink_ = Debug::setSink([this](LogLevel, std::string_view line) {
            if (line.starts_with("battle log (hero)")) ++heroLines_;
            else if (line.starts_with("battle log (boss)")) ++bossLines_;
        });
    }
    void TearDown() override {
        Debug::setSink(std::move(previousSink_));
        BattleStage::TearDown();
    }

    int heroLines_ = 0, bossLines_ = 0;

private:
    Debug::Sink previousSink_;
};

TEST_F(ScriptedRun, AWholeRunKeepsTheRulesFromTheFirstBossToItsEnd) {
    Random::seedRun(1);
    // A Knight who has spent the most points a player can hold: life and attack, defence, revival
    // and the strike of skill 5.
    savePlayer(HeroJob::Knight, 0);
    DataController::setPointNumData(SKILLPOINT::skill01Point, 250);
    DataController::setPointNumData(SKILLPOINT::skill02Point, 70);
    DataController::setPointNumData(SKILLPOINT::skill04Point, 80);
    DataController::setPointNumData(SKILLPOINT::skill05Point, 100);
    const std::vector<ScriptedInput> script = autoplayScript();

    load(false);
    auto& controller = at<BattleFieldController>("battle");
    auto& hero = at<HeroKnight>("battle");
    const Text& rankText = at<Text>("hud/rankAndTime/rank");
    HeadlessRunner runner(kRunDelta);

    std::vector<std::string> ranksShown{"RANK 01"};
    std::vector<int> chestsOpened;
    int rewardsOutsideOpenings = 0, rewardlessOpenings = 0;
    int linesOfTheDeadHero = 0, linesOfADeadBoss = 0;
    bool wasOpen = false;
    int frame = 0, framesAfterEnd = -1;
    std::size_t next = 0;
    const int lastFrame = script.back().frame + 1;
    for (; frame < lastFrame && framesAfterEnd < 120; ++frame) {
        const bool heroWasDead = hero.isDeath();
        const bool bossWasDead = controller.nowEnemy && controller.nowEnemy->isDeath();
        const int heroBefore = heroLines_, bossBefore = bossLines_, wonBefore = winnings();
        for (; next < script.size() && script[next].frame == frame; ++next) {
            if (script[next].action == "down") runner.pointerDown(script[next].at);
            else if (script[next].action == "up") runner.pointerUp(script[next].at);
        }
        runner.step();

        if (heroWasDead && heroLines_ != heroBefore) ++linesOfTheDeadHero;
        if (bossWasDead && bossLines_ != bossBefore) ++linesOfADeadBoss;
        if (rankText.text != ranksShown.back()) ranksShown.push_back(rankText.text);
        const bool open = TreasureBox::me->isAlreadyCompleteThis;
        const int won = winnings() - wonBefore;
        if (open && !wasOpen) {
            chestsOpened.push_back(static_cast<int>(TreasureBox::me->nowBossTreasure));
            if (won < 1) ++rewardlessOpenings;
        } else if (won != 0) {
            ++rewardsOutsideOpenings;
        }
        wasOpen = open;
        if (framesAfterEnd >= 0) ++framesAfterEnd;
        else if (hero.isDeath() || controller.rank == BattleFieldController::kWon) framesAfterEnd = 0;
    }

    ASSERT_GE(framesAfterEnd, 0) << "the script ran out before the win or the hero's death, at rank "
                                 << controller.rank;
    const int bossesFallen = controller.rank - 1 - (controller.rank == BattleFieldController::kWon ? 1 : 0);
    std::cout << "scripted run: " << (hero.isDeath() ? "hero died" : "won") << " at rank " << controller.rank
              << " after " << frame << " frames, " << chestsOpened.size() << " chests opened\n";

    EXPECT_EQ(linesOfTheDeadHero, 0);
    EXPECT_EQ(linesOfADeadBoss, 0);
    for (std::size_t i = 0; i < ranksShown.size(); ++i)
        EXPECT_EQ(ranksShown[i], (i < 9 ? "RANK 0" : "RANK ") + std::to_string(i + 1)) << "ranks in order";
    EXPECT_GE(bossesFallen, 2) << "the run should get past a few bosses";
    // Every fallen boss's chest was opened once, in order; a chest still waiting at the end counts
    // as not yet opened.
    std::vector<int> expected;
    for (int box = 0; box < static_cast<int>(chestsOpened.size()); ++box) expected.push_back(box);
    EXPECT_EQ(chestsOpened, expected);
    EXPECT_GE(static_cast<int>(chestsOpened.size()), bossesFallen - 1);
    EXPECT_LE(static_cast<int>(chestsOpened.size()), bossesFallen);
    EXPECT_EQ(rewardlessOpenings, 0);
    EXPECT_EQ(rewardsOutsideOpenings, 0);
    const bool won = controller.rank == BattleFieldController::kWon;
    EXPECT_EQ(DataController::getNowMaxRank(), won ? 11 : static_cast<int>(ranksShown.size()) - 1);
}

} // namespace
} // namespace orvo::testing
