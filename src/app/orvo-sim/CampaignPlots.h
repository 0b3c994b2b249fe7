// Progress curves of many campaigns, written as SVG (and as PNG through rsvg-convert when it is on
// the PATH).
#pragma once
#include <string>
#include <vector>

#include "app/orvo-sim/Campaign.h"

namespace orvo::sim {

// progress.svg: the share of campaigns that have felled each boss (and won) by each battle.
// figures.svg: the median hero going into each battle: attack, defence, life, hero power, items
// worn. Into `folder`, made if missing; on failure returns false and sets `error` naming the file.
bool writeCampaignPlots(const std::vector<CampaignBattle>& battles, const std::string& folder, std::string& error);

// The SVG texts themselves, for the files above.
std::string progressSvg(const std::vector<CampaignBattle>& battles);
std::string figuresSvg(const std::vector<CampaignBattle>& battles);

} // namespace orvo::sim
