// Whole simulated battles: replayed from a seed, split over worker processes, checked for broken
// rules, and the skill rolls read back from the log as the draws decided them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orvo-sim/Simulator.h"
#include "app/orvo-sim/Workers.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/TreasureBox.h"
#include "game/combat/Calculator.h"
#include "game/flow/CloseAppManager.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

// Plays battles through runBattle and inspects or compares the RunRecord each returns. Tests take
// their options from checked(), which turns rule checking on and caps the game time, and mostly
// their setup from hero(). The hooks beforeFirstFrame and afterFrame let a test script draws,
// press keys or plant faults inside a running battle. A record's fault is empty when no rule was
// found broken. Otherwise it is a text that names the seed and frame, which the planted cases
// search.
RunOptions checked(double maxSeconds = 600.0) {
    RunOptions o;
    o.check = true;
    o.maxGameSeconds = maxSeconds;
    return o;
}

SimSetup hero(HeroJob job) {
    SimSetup s;
    s.job = job;
    return s;
}

struct Replayed {
    const char* name;
    HeroJob job;
    const char* policy;
    std::uint32_t seed;
};

class SimReplay : public ::testing::TestWithParam<Replayed> {};

TEST_P(SimReplay, TheSameSeedGivesTheSameRecordAndNoBrokenRule) {
    const Replayed& c = GetParam();
    const RunRecord first = runBattle(hero(c.job), c.policy, {}, c.seed, checked());
    const RunRecord again = runBattle(hero(c.job), c.policy, {}, c.seed, checked());
    EXPECT_EQ(first.fault, "");
    // Two runs that stopped at once would also be equal, so the battle must have lasted a while
    // for the comparison to count.
    EXPECT_GT(first.frames, 100);
    EXPECT_EQ(first, again);
    std::string error;
    // The record is written as its text line and read back; a field that the line loses or rounds
    // would make the two records differ.
    const auto back = fromLine(toLine(first), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, first);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimReplay,
                         ::testing::Values(Replayed{"knightSteady", HeroJob::Knight, "steady", 7},
                                           Replayed{"fighterSteady", HeroJob::Fighter, "steady", 3},
                                           Replayed{"knightMasher", HeroJob::Knight, "masher", 11},
                                           Replayed{"fighterRandom", HeroJob::Fighter, "random", 5}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SimBattle, DifferentSeedsPlayDifferentBattles) {
    const RunRecord a = runBattle(hero(HeroJob::Knight), "steady", {}, 1, checked());
    const RunRecord b = runBattle(hero(HeroJob::Knight), "steady", {}, 2, checked());
    EXPECT_NE(a, b);
}

// Workers play their runs one after another in themselves; the records are those of battles
// loaded for their runs in this process, in seed order.
TEST(SimBattle, WorkerProcessesGiveTheRecordsOfOneProcess) {
    SimOptions o;
    o.run = checked();
    std::vector<RunRecord> here;
    // Seeds 40 to 44, the same range that runMany takes below as a first seed and a count. Setup
    // and policy come from o on both sides, so only the way of running differs.
    for (std::uint32_t seed = 40; seed < 45; ++seed) here.push_back(runBattle(o.setup, o.policy, {}, seed, o.run));
    // One worker plays all five runs in a row; with three the shares are uneven. The vectors are
    // compared element by element, so the records must also come back in seed order.
    for (int workers : {1, 3}) {
        std::string error;
        EXPECT_EQ(runMany(o, 40, 5, workers, error), here) << workers << " workers";
        EXPECT_EQ(error, "");
    }
}

TEST(SimBattle, ParticlesOnOrOffPlayTheSameFight) {
    for (std::uint32_t seed : {2u, 9u}) {
        RunOptions full = checked();
        // Nothing but lean is touched, so a difference between the two records can come from
        // nowhere else.
        full.lean = false;
        EXPECT_EQ(runBattle(hero(HeroJob::Knight), "steady", {}, seed, checked()),
                  runBattle(hero(HeroJob::Knight), "steady", {}, seed, full))
            << "seed " << seed;
    }
}

TEST(SimBattle, AStartingRankPassesTheBossesBeforeIt) {
    SimSetup s = hero(HeroJob::Knight);
    s.startRank = 3;
    const RunRecord r = runBattle(s, "steady", {}, 4, checked());
    EXPECT_EQ(r.fault, "");
    EXPECT_GE(r.rankReached, 3);
    // secondsToKill counts from 0, so entries 0 and 1 are bosses 1 and 2. They stay empty because
    // a battle begun at rank 3 does not fight them.
    EXPECT_FALSE(r.secondsToKill[0]);
    EXPECT_FALSE(r.secondsToKill[1]);
}

// The back key's question, answered yes, leaves for the kingdom; the simulator has no other
// scene, so the run ends as left, and that is no fault.
TEST(SimBattle, TheBackKeyLeavesTheBattle) {
    RunOptions o = checked();
    o.afterFrame = [](std::int64_t frame) {
        // Press and release are queued on separate frames. The question is answered at frame 33,
        // two frames after the release, and by then CloseAppManager has to be found in the active
        // scene.
        if (frame == 30) Input::queueKey(Key::Back, true);
        if (frame == 31) Input::queueKey(Key::Back, false);
        if (frame == 33) SceneManager::activeScene()->findObjectOfType<CloseAppManager>()->infoPageOK();
    };
    const RunRecord r = runBattle(hero(HeroJob::Knight), "steady", {}, 6, o);
    EXPECT_EQ(r.outcome, Outcome::left);
    EXPECT_EQ(r.fault, "");
    // Shows that the run stopped soon after the answer at frame 33 and did not play on.
    EXPECT_LT(r.frames, 200);
}

// Faults planted from outside the game, through the battle's own public operations, on the frame
// the first chest opens (1) or the one after it (2).
struct Planted {
    const char* name;
    int openFrame;
    std::function<void()> plant;
    // Only a part of the fault text; the test looks for the seed and frame separately.
    const char* expected;
};

class SimCheck : public ::testing::TestWithParam<Planted> {};

TEST_P(SimCheck, CatchesAPlantedFault) {
    const Planted& c = GetParam();
    RunOptions o = checked();
    // -1 means that no chest has been seen open yet. The hook keeps this and planted by reference
    // across the frames of the run.
    std::int64_t openedAt = -1;
    bool planted = false;
    o.afterFrame = [&](std::int64_t frame) {
        // The hook runs from the battle's early frames on, so the box may not exist yet. Only the
        // first frame that shows the chest complete is kept.
        if (openedAt < 0 && TreasureBox::me && TreasureBox::me->isAlreadyCompleteThis) openedAt = frame;
        // If the chest opens at frame 500, openFrame 1 plants after frame 500 and openFrame 2
        // after frame 501. The planted flag keeps it to a single time.
        if (planted || openedAt < 0 || frame < openedAt + c.openFrame - 1) return;
        planted = true;
        c.plant();
    };
    const RunRecord r = runBattle(hero(HeroJob::Knight), "steady", {}, 1, o);
    // Without a chest nothing is planted, and the checks below would fail without telling why.
    ASSERT_TRUE(planted) << "no chest opened";
    EXPECT_NE(r.fault.find(c.expected), std::string::npos) << r.fault;
    EXPECT_NE(r.fault.find("seed 1, frame "), std::string::npos) << r.fault;
}

void grantAgain() { TreasureBox::me->randomTreasure(TreasureBox::me->nowBossTreasure); }

// grantAgain is used on both frames because the timing decides the fault: during the opening it is
// a second grant, one frame later a grant outside any opening. In rankSkipped the rank already
// stands at 2 after boss 1, so adding one gives the expected rank 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimCheck,
    ::testing::Values(Planted{"grantedTwiceInItsOpening", 1, grantAgain, "the chest of boss 1 is granted twice"},
                      Planted{"grantedAfterItsOpening", 2, grantAgain, "a reward is granted outside a chest opening"},
                      Planted{"openedAgain", 2,
                              [] {
                                  // This case grants nothing itself. It sets the box's fields and
                                  // leaves it to the battle to open the chest again, which ends in
                                  // the fault of a second grant.
                                  TreasureBox::me->isThisStarted = true;
                                  TreasureBox::me->pointCounter = 3;
                                  TreasureBox::isIn = true;
                              },
                              "the chest of boss 1 is granted twice"},
                      Planted{"rankSkipped", 2, [] { BattleFieldController::me->rank += 1; },
                              "rank 3 while boss 1 has fallen"}),
    [](const auto& param) { return std::string(param.param.name); });

// Every roll scripted to succeed (draw 0) or to fail (draw 99): the rolls read from the log fire
// every time or never.
TEST(SimSkillRolls, ReadBackAsTheDrawsDecided) {
    for (HeroJob job : {HeroJob::Knight, HeroJob::Fighter}) {
        for (int draw : {0, 99}) {
            RunOptions o = checked(40.0);
            // The script is a list of fixed length, so it is made long, two million draws, and the
            // run is cut to 40 game seconds.
            o.beforeFirstFrame = [draw] { Calculator::scriptDraws(std::vector<int>(2'000'000, draw)); };
            const RunRecord r = runBattle(hero(job), "steady", {}, 3, o);
            std::int64_t chances = 0;
            for (int i = 0; i < kSkillRolls; ++i) {
                const SkillTally& t = r.skills[static_cast<std::size_t>(i)];
                const std::string what = std::string(skillRollName(job, i)) + ", draw " + std::to_string(draw);
                // With draw 0 a skill that had 12 chances must have fired 12 times, with draw 99
                // not once. A skill that had no chance passes either way, which is why the chances
                // are added up and checked after the loop.
                EXPECT_EQ(t.fired, draw == 0 ? t.chances : 0) << what;
                chances += t.chances;
            }
            EXPECT_GT(chances, 20) << "draw " << draw;
        }
    }
}

} // namespace
