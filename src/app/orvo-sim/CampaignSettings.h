// What a campaign of orvo-sim is: how many battles, and what its player does between them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orvo::sim {

// greedy: wears the best item for each slot, forges every magic point and spends every skill
// point by the split. none: the new player who does not know, and never spends.
enum class BetweenPolicy { greedy, none };

struct CampaignSettings {
    // Battles a campaign plays; 0: single battles, no campaign.
    std::int32_t battles = 0;
    std::int64_t campaigns = 1;
    BetweenPolicy between = BetweenPolicy::greedy;
    // Shares of the skill points the greedy player spends, skills 1 to 6.
    std::array<std::int32_t, 6> spend{1, 1, 1, 1, 1, 1};
    // Rewarded advertisements watched at the pharmacy before each day's first battle.
    std::int32_t adsPerDay = 0;
    std::int32_t battlesPerDay = 5;
    // This run plays the campaigns whose index i has i % shardCount == shardIndex.
    std::int64_t shardIndex = 0;
    std::int64_t shardCount = 1;
};

inline constexpr std::int32_t kMaxCampaignBattles = 100000;
inline constexpr std::int64_t kMaxCampaigns = 10'000'000;
inline constexpr std::int32_t kMaxAdsPerDay = 1000;

const char* betweenName(BetweenPolicy p);
// "greedy" or "none", with the split for greedy: "greedy 1/1/1/1/1/1".
std::string betweenText(const CampaignSettings& c);

} // namespace orvo::sim
