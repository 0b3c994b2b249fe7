// Joining the CSV files of a campaign run's shards into the battles of one unsharded run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orvo-sim/Campaign.h"

namespace orvo::sim {

inline constexpr std::uintmax_t kMaxCampaignCsvBytes = 4ULL << 30;
inline constexpr std::size_t kMaxCampaignCsvLine = 4096;

// One file's battles in its order. Refuses a file that cannot be read, is too large, lacks the
// header, or holds a row that is not a battle, with the file and the line.
std::optional<std::vector<CampaignBattle>> readCampaignCsv(const std::string& file, std::string& error);

// Every file's battles, in campaign and battle order. Refuses a battle given twice, a campaign
// with a battle missing, campaigns of different lengths, and files of different runs (job,
// policy, player policy or first seed), naming the file and line.
std::optional<std::vector<CampaignBattle>> mergeCampaignFiles(const std::vector<std::string>& files,
                                                              std::string& error);

} // namespace orvo::sim
