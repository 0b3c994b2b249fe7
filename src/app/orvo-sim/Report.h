// The summary of many battles: the figures a designer balances by.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/orvo-sim/RunRecord.h"
#include "app/orvo-sim/SimSetup.h"

namespace orvo::sim {

// The 10th, 50th and 90th percentile (nearest rank) of the values; nothing for no values.
struct Spread {
    double p10 = 0, median = 0, p90 = 0;
};
std::optional<Spread> spreadOf(std::vector<double> values);

struct BossSummary {
    std::int64_t reached = 0;  // runs that fought this boss (its seconds fought are known)
    std::int64_t felled = 0;
    std::int64_t deaths = 0;  // runs whose hero fell to it
    std::optional<Spread> secondsToKill, lifeLeft;
    // Seconds the hero stood against this boss in the runs it fell to it.
    std::optional<Spread> secondsBeforeFall;
    double deathRate() const { return reached > 0 ? static_cast<double>(deaths) / static_cast<double>(reached) : 0.0; }
};

std::array<BossSummary, kBosses> summarizeBosses(const std::vector<RunRecord>& runs);

// The chance in percent a skill's roll is stated with for this set-up; nothing where the job has
// no such roll. A roll of p succeeds for floor(p) + 1 draws of 100 (see Calculator::isCritical).
std::optional<double> statedChance(const SimSetup& setup, int roll);
double chanceOfRoll(double statedPercent);

// The summary table for standard output.
std::string summaryTable(const std::vector<RunRecord>& runs, const SimSetup& setup, const std::string& policy);

} // namespace orvo::sim
