/*
 * Condenses the records of many runs into per-boss statistics and one plain-text report.
 * summaryTable drives the work: it counts outcomes, takes the boss rows from summarizeBosses, sets
 * the chances from statedChance and chanceOfRoll against what the runs observed, and ends with
 * averages per run and shares of damage. The spreads come from spreadOf and stay empty when
 * nothing was measured, which spreadText prints as a dash. Nothing is kept between calls.
 */
#include "app/orvo-sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"

namespace orvo::sim {
namespace {

// Text beyond 511 characters is cut off. The arguments must match the pattern exactly, hence the
// casts to long long for %lld and c_str() for %s at the calls.
std::string format(const char* pattern, ...) {
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// A percentage, and 0 when there is nothing to divide by, so empty groups print as 0.0%.
double share(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// The pattern must take exactly three doubles. Without a spread it is printed once with zeros to
// learn its width, and the dash is set at the right end: "%5.2f %5.2f %5.2f" is 17 wide, so 16
// spaces and "-".
std::string spreadText(const std::optional<Spread>& s, const char* pattern) {
    if (s) return format(pattern, s->p10, s->median, s->p90);
    const std::size_t width = format(pattern, 0.0, 0.0, 0.0).size();
    return std::string(width - 1, ' ') + "-";
}

} // namespace

// Takes a copy because it sorts. Each figure is the value at rank ceil(q * size), not an
// interpolation: for 10, 20, 30, 40, 50 the ranks are 1, 3 and 5, giving 10, 30 and 50. For four
// values the median is the second.
std::optional<Spread> spreadOf(std::vector<double> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
        return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
    };
    return Spread{at(0.1), at(0.5), at(0.9)};
}

std::array<BossSummary, kBosses> summarizeBosses(const std::vector<RunRecord>& runs) {
    std::array<BossSummary, kBosses> out{};
    // One list of samples per boss, filled only from the runs that have the value, so the three
    // spreads of a boss can rest on different numbers of runs.
    std::array<std::vector<double>, kBosses> kill, life, fall;
    for (const RunRecord& r : runs) {
        for (int b = 0; b < kBosses; ++b) {
            const auto i = static_cast<std::size_t>(b);
            // Bosses passed over before a starting rank were never fought.
            if (r.secondsFought[i]) ++out[i].reached;
            if (r.secondsToKill[i]) {
                ++out[i].felled;
                kill[i].push_back(*r.secondsToKill[i]);
            }
            if (r.lifeLeft[i]) life[i].push_back(*r.lifeLeft[i]);
        }
        // A death is charged to the boss at the rank reached. Ranks count from 1 and the arrays
        // from 0, so the range test also guards the index. Runs that timed out or were left add to
        // the bosses they fought but to no deaths.
        if (r.outcome == Outcome::died && r.rankReached >= 1 && r.rankReached <= kBosses) {
            const auto i = static_cast<std::size_t>(r.rankReached - 1);
            ++out[i].deaths;
            if (r.secondsFought[i]) fall[i].push_back(*r.secondsFought[i]);
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].secondsToKill = spreadOf(kill[i]);
        out[i].lifeLeft = spreadOf(life[i]);
        out[i].secondsBeforeFall = spreadOf(fall[i]);
    }
    return out;
}

// The chance in percent that belongs to a roll index, whose meaning depends on the job: 0 to 6 for
// the Knight, 0 to 4 otherwise. Another index gives nullopt, and summaryTable then leaves the row
// out.
std::optional<double> statedChance(const SimSetup& s, int roll) {
    // Takes the skill number counted from 1, so p(2) reads skills[1].
    auto p = [&](int skill) { return static_cast<double>(s.skills[static_cast<std::size_t>(skill - 1)]); };
    if (s.job == HeroJob::Knight) {
        switch (roll) {
        case 0: return p(2);
        case 1: return HeroKnight::attackHealChance();
        case 2: return std::min(p(4), static_cast<double>(HeroKnight::maxReviveChance()));
        case 3: return HeroKnight::attackStrikeChance();
        case 4: return HeroKnight::reductionChance(s.skills[5]);
        case 5: return HeroKnight::counterChance();
        case 6: return std::min(p(6), static_cast<double>(HeroKnight::maxEnergyHealChance()));
        default: return std::nullopt;
        }
    }
    // Two rolls share this capped value. Roll 4 gets six tenths of it after the cap, so a capped
    // 40 gives 24.
    const double capped6 = std::min(p(6), static_cast<double>(HeroFighter::maxSkillChance()));
    switch (roll) {
    case 0: return HeroFighter::counterChance();
    case 1: return p(3);
    case 2: return std::min(p(5), static_cast<double>(HeroFighter::maxSkillChance()));
    case 3: return capped6;
    case 4: return 0.6 * capped6;
    default: return std::nullopt;
    }
}

// Rounds down and adds one, up to 100: 12 and 12.5 both become 13, and 99.5 becomes 100. A stated
// 0 still gives 1; only a negative value gives 0.
double chanceOfRoll(double stated) {
    if (stated < 0.0) return 0.0;
    return std::min(100.0, std::floor(stated) + 1.0);
}

std::string summaryTable(const std::vector<RunRecord>& runs, const SimSetup& setup, const std::string& policy) {
    std::string out;
    const auto n = static_cast<std::int64_t>(runs.size());
    std::int64_t won = 0, died = 0, timedOut = 0, left = 0, faults = 0;
    double gameSeconds = 0;
    for (const RunRecord& r : runs) {
        // Each comparison adds 0 or 1. A fault is counted besides the outcome, so a run with a
        // failed check also appears under its outcome.
        won += r.outcome == Outcome::won;
        died += r.outcome == Outcome::died;
        timedOut += r.outcome == Outcome::timedOut;
        left += r.outcome == Outcome::left;
        faults += !r.fault.empty();
        gameSeconds += r.gameSeconds;
    }
    out += format("%lld runs, policy %s, %s, look %d, skills %d/%d/%d/%d/%d/%d, hero power %d, start rank %d\n",
                  static_cast<long long>(n), policy.c_str(), jobName(setup.job).c_str(), setup.look, setup.skills[0],
                  setup.skills[1], setup.skills[2], setup.skills[3], setup.skills[4], setup.skills[5], setup.heroPower,
                  setup.startRank);
    out += format("won %lld (%.1f%%), died %lld (%.1f%%), timed out %lld, left %lld, failed checks %lld; %.1f game "
                  "hours played\n\n",
                  static_cast<long long>(won), share(won, n), static_cast<long long>(died), share(died, n),
                  static_cast<long long>(timedOut), static_cast<long long>(left), static_cast<long long>(faults),
                  gameSeconds / 3600.0);

    out += "rank reached   runs    share\n";
    // Sorted by key, so the rows come out in ascending rank. Won runs go under 12 whatever their
    // rankReached, and a rank at which no run ended gets no row.
    std::map<int, std::int64_t> byRank;
    for (const RunRecord& r : runs) ++byRank[r.outcome == Outcome::won ? 12 : r.rankReached];
    for (const auto& [rank, count] : byRank)
        out += format("%-12s %6lld  %6.1f%%\n", rank == 12 ? "won" : format("%d", rank).c_str(),
                      static_cast<long long>(count), share(count, n));

    out += "\nboss  fought  felled  deaths  death rate  seconds to kill p10/med/p90  life left p10/med/p90  "
           "seconds before the fall p10/med/p90\n";
    const auto bosses = summarizeBosses(runs);
    for (int b = 0; b < kBosses; ++b) {
        const BossSummary& s = bosses[static_cast<std::size_t>(b)];
        // A boss that no run fought has no row, as happens for those before a later starting rank.
        if (s.reached == 0) continue;
        out += format("%4d  %6lld  %6lld  %6lld  %9.1f%%  %s    %s      %s\n", b + 1,
                      static_cast<long long>(s.reached), static_cast<long long>(s.felled),
                      static_cast<long long>(s.deaths), 100.0 * s.deathRate(),
                      spreadText(s.secondsToKill, "%8.1f %8.1f %8.1f").c_str(),
                      spreadText(s.lifeLeft, "%5.2f %5.2f %5.2f").c_str(),
                      spreadText(s.secondsBeforeFall, "%8.1f %8.1f %8.1f").c_str());
    }

    out += "\nskill roll            stated  the roll   chances    fired  observed\n";
    for (int i = 0; i < kSkillRolls; ++i) {
        const char* name = skillRollName(setup.job, i);
        const auto stated = statedChance(setup, i);
        // An empty name or a roll without a stated chance means the job has no such roll.
        if (!*name || !stated) continue;
        // Summed over all runs before dividing, so a run with many chances weighs more than one
        // with few. The observed share is meant to be read against the column "the roll".
        std::int64_t chances = 0, fired = 0;
        for (const RunRecord& r : runs) {
            chances += r.skills[static_cast<std::size_t>(i)].chances;
            fired += r.skills[static_cast<std::size_t>(i)].fired;
        }
        out += format("%-20s %6.1f%%  %7.0f%%  %8lld %8lld  %7.2f%%\n", name, *stated, chanceOfRoll(*stated),
                      static_cast<long long>(chances), static_cast<long long>(fired), share(fired, chances));
    }

    // The order of the slots is fixed by the labels printed below: heal min, mid and max, then
    // blow min, mid and max.
    std::array<std::int64_t, 6> finishers{};
    std::array<std::int64_t, 4> potions{};
    std::array<double, kDamageSources> damage{};
    std::int64_t answers = 0, strikes = 0, helpers = 0, items = 0, magic = 0, points = 0, blows = 0, crits = 0,
                 bossBlows = 0, misses = 0;
    for (const RunRecord& r : runs) {
        for (std::size_t i = 0; i < finishers.size(); ++i) finishers[i] += r.finishers[i];
        for (std::size_t i = 0; i < potions.size(); ++i) potions[i] += r.potionsUsed[i];
        for (std::size_t i = 0; i < damage.size(); ++i) damage[i] += r.damageBySource[i];
        answers += r.dragonAnswers;
        strikes += r.dragonStrikes;
        helpers += r.helpersKilled;
        items += static_cast<std::int64_t>(r.itemsWon.size());
        magic += r.magicPointsWon;
        points += r.skillPointsWon;
        blows += r.heroBlows;
        crits += r.heroCriticals;
        bossBlows += r.bossBlows;
        misses += r.bossMisses;
    }
    // Turns totals into averages per run, and is 0 without runs so that the averages print as
    // 0.00.
    const double per = n > 0 ? 1.0 / static_cast<double>(n) : 0.0;
    out += format("\nhero blows %lld, critical %.1f%%; blows at the hero %lld, missed %.1f%%\n",
                  static_cast<long long>(blows), share(crits, blows), static_cast<long long>(bossBlows),
                  share(misses, bossBlows));
    out += format("finishers per run: heal min %.2f mid %.2f max %.2f, blow min %.2f mid %.2f max %.2f\n",
                  finishers[0] * per, finishers[1] * per, finishers[2] * per, finishers[3] * per, finishers[4] * per,
                  finishers[5] * per);
    out += format("dragon per run: %.2f answers, %.2f strikes; helper monsters killed per run %.2f\n", answers * per,
                  strikes * per, helpers * per);
    out += format("potions per run: %.2f %.2f %.2f %.2f; loot per run: %.2f items, %.2f magic points, %.2f skill points\n",
                  potions[0] * per, potions[1] * per, potions[2] * per, potions[3] * per, items * per, magic * per,
                  points * per);
    // The shares are of the damage of all runs together, so long fights count for more. With no
    // damage at all each source prints 0.0%.
    double totalDamage = 0;
    for (double d : damage) totalDamage += d;
    out += "damage to bosses by source:";
    for (int s = 0; s < kDamageSources; ++s)
        out += format(" %s %.1f%%", damageSourceName(static_cast<DamageSource>(s)),
                      totalDamage > 0 ? 100.0 * damage[static_cast<std::size_t>(s)] / totalDamage : 0.0);
    out += "\n";
    return out;
}

} // namespace orvo::sim
