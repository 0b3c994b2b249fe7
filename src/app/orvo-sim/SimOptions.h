// The command line of orvo-sim.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/orvo-sim/CampaignSettings.h"
#include "app/orvo-sim/Policy.h"
#include "app/orvo-sim/SimSetup.h"
#include "app/orvo-sim/Simulator.h"

namespace orvo::sim {

struct SimOptions {
    SimSetup setup;
    std::string policy = "steady";
    PolicySettings policySettings;
    RunOptions run;
    std::int64_t runs = 1;
    std::uint32_t seed = 1;
    int threads = 1;
    std::string csvFile;
    std::string plotFolder;
    std::string tuningFile;   // --tuning: balance numbers changed for this run
    std::string compareFile;  // --compare: the same runs without and with these changes
    CampaignSettings campaign;
    bool quiet = false;
    bool help = false;
};

inline constexpr std::int64_t kMaxRuns = 10'000'000;
inline constexpr int kMaxThreads = 256;

// On a bad argument returns nothing and sets `error` to one line naming the flag (or the set-up
// file and its place).
std::optional<SimOptions> parseSimOptions(int argc, const char* const* argv, std::string& error);
const char* simUsage();

} // namespace orvo::sim
