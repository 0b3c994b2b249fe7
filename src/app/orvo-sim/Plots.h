// Pictures of many battles, drawn with SDL's software renderer and the game's fonts.
#pragma once
#include <string>
#include <vector>

#include "app/orvo-sim/RunRecord.h"
#include "app/orvo-sim/SimSetup.h"

namespace orvo::sim {

// Writes survival.png (runs still fighting at each rank), time_per_boss.png (seconds to kill,
// median and 10th to 90th percentile) and damage_by_source.png into `folder`, made if missing.
// On failure returns false and sets `error` naming the file.
bool writePlots(const std::vector<RunRecord>& runs, const SimSetup& setup, const std::string& folder,
                std::string& error);

} // namespace orvo::sim
