// Worker processes play their runs one after another in themselves; one that dies in a run costs
// that run alone, and a new worker takes the runs after it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/orvo-sim/Simulator.h"
#include "app/orvo-sim/Workers.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

// Runs begun in this process; a forked worker starts from the parent's count.
int runsInThisProcess = 0;

struct Dying {
    const char* name;
    int workers;
    std::vector<std::uint32_t> killed;
};

class SimWorkerDeath : public ::testing::TestWithParam<Dying> {};

// Every worker dies in the fifth frame of its second run: with one worker the second and fourth
// seeds die (the second worker's second run is the fourth seed); with two, seeds take turns.
TEST_P(SimWorkerDeath, ARunThatKillsItsWorkerIsThatRunsFaultAlone) {
    const Dying& c = GetParam();
    SimOptions o;
    o.run.maxGameSeconds = 60.0;
    std::vector<RunRecord> here;
    for (std::uint32_t seed = 40; seed < 45; ++seed) here.push_back(runBattle(o.setup, o.policy, {}, seed, o.run));

    o.run.beforeFirstFrame = [] { ++runsInThisProcess; };
    o.run.afterFrame = [](std::int64_t frame) {
        if (frame == 5 && runsInThisProcess == 2) ::kill(::getpid(), SIGKILL);
    };
    runsInThisProcess = 0;
    std::string error;
    const std::vector<RunRecord> runs = runMany(o, 40, 5, c.workers, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(runs.size(), here.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::uint32_t seed = 40 + static_cast<std::uint32_t>(i);
        if (std::find(c.killed.begin(), c.killed.end(), seed) == c.killed.end()) {
            EXPECT_EQ(runs[i], here[i]) << "seed " << seed;
            continue;
        }
        EXPECT_EQ(runs[i].seed, seed);
        EXPECT_EQ(runs[i].frames, 0);
        EXPECT_EQ(runs[i].fault, "seed " + std::to_string(seed) + ": the run ended by signal 9 (Killed)");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SimWorkerDeath,
                         ::testing::Values(Dying{"oneWorker", 1, {41, 43}}, Dying{"twoWorkers", 2, {42, 43}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Jobs of two lines each; jobs 2 and 5 end their worker, and give the failed() line instead.
TEST(SimWorkerJobs, EveryJobGivesItsLinesOrItsFailure) {
    const std::vector<std::int64_t> jobs{0, 1, 2, 3, 4, 5, 6};
    const auto work = [](std::int64_t job) {
        const std::string lines = "job " + std::to_string(job) + " first\njob " + std::to_string(job) + " second\n";
        if (job == 2 || job == 5) ::kill(::getpid(), SIGKILL);
        return lines;
    };
    const auto failed = [](std::int64_t job, const std::string& why) {
        return "job " + std::to_string(job) + " " + why + "\n";
    };
    for (int workers : {1, 3, 7}) {
        std::string error;
        std::vector<std::string> lines = linesFromWorkers(jobs, workers, work, failed, error);
        std::sort(lines.begin(), lines.end());
        const std::vector<std::string> expected{
            "job 0 first", "job 0 second", "job 1 first", "job 1 second", "job 2 ended by signal 9 (Killed)",
            "job 3 first", "job 3 second", "job 4 first", "job 4 second", "job 5 ended by signal 9 (Killed)",
            "job 6 first", "job 6 second"};
        EXPECT_EQ(lines, expected) << workers << " workers";
        EXPECT_EQ(error, "") << workers << " workers";
    }
}

} // namespace
