// Whole campaigns: one player's battles in a row, the save carried from each battle into the
// town and on into the next, as the game carries it. A campaign is known by its index in the run
// (0, 1, ...) and plays from the seed S + index.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orvo-sim/SimOptions.h"

namespace orvo::sim {

// One battle of a campaign: the hero as it went in, how far it got and what it won.
struct CampaignBattle {
    std::int64_t campaign = 0;
    std::uint32_t campaignSeed = 0;
    std::int32_t battle = 1;  // 1 ... battles
    std::uint32_t battleSeed = 0;
    HeroJob job = HeroJob::Knight;
    std::string policy;
    std::string between;
    Outcome outcome = Outcome::timedOut;
    std::int32_t rankReached = 1;
    std::int32_t lastFelled = 0;  // the highest boss felled; 0 for none
    double gameSeconds = 0.0;
    // The hero going in: figures as the battle set them up, then what the save holds.
    double attack = 0.0, defence = 0.0, life = 0.0;
    std::int32_t heroPower = 0;
    std::int32_t itemsWorn = 0;
    std::int32_t itemsOwned = 0;
    std::int32_t magicPoints = 0;
    std::array<std::int32_t, 6> skills{};
    std::int32_t unspentPoints = 0;
    std::array<std::int32_t, 4> potions{};
    // Won in this battle.
    std::int32_t itemsWon = 0;
    std::int32_t magicWon = 0;
    std::int32_t pointsWon = 0;
    std::string fault;

    bool operator==(const CampaignBattle&) const = default;
};

std::string campaignCsvHeader();
std::string campaignCsvRow(const CampaignBattle& b);
// `where` names the file and line for the error: "FILE: line N".
std::optional<CampaignBattle> parseCampaignCsvRow(std::string_view row, const std::string& where, std::string& error);

// The battle's and the town's seeds, drawn from the campaign's.
std::uint32_t battleSeedOf(std::uint32_t campaignSeed, std::int32_t battle);
std::uint32_t townSeedOf(std::uint32_t campaignSeed, std::int32_t battle);

// Plays one campaign in this process.
std::vector<CampaignBattle> playCampaign(const SimOptions& options, std::int64_t index);

// Plays the run's campaigns of this shard over `threads` workers; the battles come back in
// campaign and battle order whatever the number of workers, each as read back from its CSV row.
// On a worker that fails returns what it has and sets `error`.
std::vector<CampaignBattle> runCampaigns(const SimOptions& options, std::string& error);

// What the report says, per boss and overall.
struct FirstFelled {
    std::int64_t campaigns = 0;  // campaigns that felled it at all
    // The battle by which 10, 50 and 90 % of all campaigns had first felled it; none when fewer did.
    std::optional<std::int32_t> p10, median, p90;
};
struct FigureGrowth {
    std::int32_t battle = 1;
    // Medians over the campaigns, going into the battle.
    double attack = 0, defence = 0, life = 0, heroPower = 0, itemsWorn = 0;
};
struct CampaignReport {
    std::int64_t campaigns = 0;
    std::int32_t battles = 0;  // per campaign
    HeroJob job = HeroJob::Knight;
    std::string policy, between;
    std::array<FirstFelled, kBosses> bosses{};
    FirstFelled firstWin;
    std::int64_t wins = 0;
    // Battles after each campaign's first win over the wins among them; none without such a win.
    std::optional<double> battlesPerLaterWin;
    std::vector<FigureGrowth> growth;
    std::int64_t faults = 0;
};

// The battles in campaign and battle order, whole campaigns of equal length.
CampaignReport summarizeCampaigns(const std::vector<CampaignBattle>& battles);
std::string campaignTable(const CampaignReport& report);
// The battles at which the figures are shown: 1, then every few up to the last.
std::vector<std::int32_t> growthBattles(std::int32_t battles);

} // namespace orvo::sim
