// The hero a simulated battle is fought with, as a player would have built it before the fight.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/combat/RoleEnums.h"

namespace orvo::sim {

struct SimSetup {
    HeroJob job = HeroJob::Knight;
    // The portrait chosen at the hero choice (0 ... 17); its coefficients join the record.
    std::int32_t look = 0;
    // The starting allowance of 60 points, spent evenly.
    std::array<std::int32_t, 6> skills{10, 10, 10, 10, 10, 10};
    std::int32_t unspentPoints = 0;
    // Item text ids, at most one per body slot.
    std::vector<std::string> worn;
    std::int32_t heroPower = 0;
    // The three of each kind a new player is given.
    std::array<std::int32_t, 4> potions{3, 3, 3, 3};
    // The first boss fought (1 ... 11); the ones before it are passed over without loot.
    std::int32_t startRank = 1;
};

inline constexpr std::int32_t kMaxLook = 17;
// The game grants no skill point beyond this total.
inline constexpr std::int32_t kMaxTotalSkillPoints = 500;
inline constexpr std::int32_t kMaxHeroPower = 100000;
inline constexpr std::int32_t kMaxPotions = 100000;
inline constexpr std::size_t kMaxSetupFileBytes = 64 * 1024;

// Checks the set-up as a whole (slots worn twice, points above the cap); returns the problem or "".
std::string validateSetup(const SimSetup& setup);

// Reads a set-up file (a JSON object of the fields above; missing fields keep their defaults).
// On bad input returns nothing and sets `error` to "FILE: at byte N: ..." or "FILE: field: ...".
std::optional<SimSetup> readSetupFile(const std::filesystem::path& file, std::string& error);
std::optional<SimSetup> parseSetupText(std::string_view text, const std::string& where, std::string& error);

// Field parsers shared by the command line and the file; on failure return false and set `error`.
bool parseJob(std::string_view text, HeroJob& job, std::string& error);
bool parseWornItem(std::string_view textId, std::string& error);

// Writes the set-up into the settings store as the hero choice, the learning scene, the
// equipment page and the pharmacy would have left it.
void applySetup(const SimSetup& setup);

std::string jobName(HeroJob job);

} // namespace orvo::sim
