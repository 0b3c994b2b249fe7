// The player between two battles of a campaign, acting on the save in use through the game's own
// scenes: the learning scene's equipment page (wearing, forging) and add buttons, and the
// kingdom's pharmacy for the advertisements of the day.
#pragma once
#include <cstdint>
#include <string>

#include "app/orvo-sim/CampaignSettings.h"
#include "game/equipment/EquipmentInstance.h"

namespace orvo::sim {

// How much the greedy player values an item at a hero power: its bonuses as hero power enlarges
// them, weighted attack, defence, the extra damage and extra defence 1 each, life 0.1, energy 0.2,
// critical chance, miss chance and life regeneration 0.5 each, attack speed 0.1, and each skill
// point it gives 1. The best item of a slot is the one of the largest value, the first won on a
// tie; it is worn when it is worth more than the one worn (an empty slot is worth 0).
double itemWorth(const EquipmentInstance& item, std::int32_t heroPower);

// Which skill the next point goes to: the one furthest below its share (points / share
// smallest), the lowest numbered on a tie; -1 when every share is 0.
int nextSkillBySplit(const std::array<std::int32_t, 6>& points, const std::array<std::int32_t, 6>& shares);

struct TownVisit {
    std::int32_t itemsPutOn = 0;
    std::int32_t forged = 0;         // magic points spent at the forge
    std::int32_t pointsSpent = 0;
    std::int32_t adsWatched = 0;
    // An engine error or a page that would not do what was asked; empty when none.
    std::string fault;
};

// Loads the learning scene on the store in use, draws from `seed`, and plays the policy there;
// with ads > 0 then loads the kingdom and watches them at the pharmacy. The scenes are unloaded
// at the end; the store keeps what they wrote.
TownVisit visitTown(const CampaignSettings& settings, std::int32_t ads, std::uint32_t seed,
                    const std::string& sceneFolder);

} // namespace orvo::sim
