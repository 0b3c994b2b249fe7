// What one simulated battle leaves behind, gathered from the game's state and its log lines.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/combat/RoleEnums.h"

namespace orvo::sim {

inline constexpr int kBosses = 11;

// The chance rolls of the heroes' skills that the log shows, by job (see skillRollName).
inline constexpr int kSkillRolls = 7;
struct SkillTally {
    std::int64_t chances = 0;  // times the roll was made where its outcome shows
    std::int64_t fired = 0;
    bool operator==(const SkillTally&) const = default;
};

// left: the player took one of the battle's ways out (the back key leads to the kingdom).
enum class Outcome { won, died, timedOut, left };
enum class DamageSource { attack, skill, finisher, potion, dragon };
inline constexpr int kDamageSources = 5;

struct RunRecord {
    std::uint32_t seed = 0;
    HeroJob job = HeroJob::Knight;
    Outcome outcome = Outcome::timedOut;
    // The boss fought last (1 ... 11).
    std::int32_t rankReached = 1;
    std::int64_t frames = 0;
    double gameSeconds = 0.0;
    // Per boss: seconds from coming on to falling, and the hero's share of life left then;
    // absent for a boss not felled.
    std::array<std::optional<double>, kBosses> secondsToKill{};
    std::array<std::optional<double>, kBosses> lifeLeft{};
    // Per boss: seconds it was fought, felled or not; absent for a boss not reached.
    std::array<std::optional<double>, kBosses> secondsFought{};
    std::int64_t heroBlows = 0;       // blows the boss received
    std::int64_t heroCriticals = 0;   // of those, criticals
    std::int64_t bossBlows = 0;       // blows the hero received
    std::int64_t bossMisses = 0;      // of those, missed
    std::array<SkillTally, kSkillRolls> skills{};
    std::array<std::int64_t, 6> finishers{};  // by outcome, FullEnergyReleaseEffective order
    std::int64_t dragonAnswers = 0;
    std::int64_t dragonStrikes = 0;
    std::array<std::int64_t, 4> potionsUsed{};
    std::int64_t helpersKilled = 0;
    std::vector<std::string> itemsWon;
    std::int64_t magicPointsWon = 0;
    std::int64_t skillPointsWon = 0;
    std::array<double, kDamageSources> damageBySource{};
    // The hero's figures once the battle has set it up (skills, look, equipment and hero power).
    double attackAtStart = 0.0, defenceAtStart = 0.0, lifeAtStart = 0.0;
    // A broken rule seen by the check: "frame N: what"; empty when none.
    std::string fault;

    bool operator==(const RunRecord&) const = default;
};

const char* outcomeName(Outcome o);
const char* damageSourceName(DamageSource s);
// The name of roll i for a job, or "" where the job has no such roll.
const char* skillRollName(HeroJob job, int roll);

// One line of text (no newline inside) and back, for records sent between processes.
std::string toLine(const RunRecord& r);
std::optional<RunRecord> fromLine(const std::string& line, std::string& error);

// The CSV of every run: a header and one row per record.
std::string csvHeader();
std::string csvRow(const RunRecord& r);

} // namespace orvo::sim
