/*
 * Plays campaigns of battles on one save and turns them into CSV rows and a report. playCampaign
 * alternates runBattle with visits to the town, reading the hero back from the store before each
 * battle, so the order of its steps decides what a row shows. runCampaigns picks this shard's
 * campaigns, carries each battle as a line of text and parses it back, then sorts the rows,
 * because summarizeCampaigns finds a campaign as a run of neighbouring rows. The column list, the
 * row writer and the row parser share one order and must change together.
 */
#include "app/orvo-sim/Campaign.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/orvo-sim/BetweenBattles.h"
#include "app/orvo-sim/RunStatics.h"
#include "app/orvo-sim/Simulator.h"
#include "app/orvo-sim/Workers.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/PotionController.h"
#include "game/equipment/EquipmentControler.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"

namespace orvo::sim {
namespace {

// Starts a line that carries a worker's failure instead of a battle. A row starts with the digits
// of its campaign index, so the two cannot be confused.
constexpr const char* kFaultMark = "#fault ";

// Text beyond 511 characters is cut, so this serves short lines of figures; rows of free length
// are joined as strings.
std::string format(const char* pattern, ...) {
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// Each step can be undone modulo 2^32 (a shift folded in, a product with an odd number), so two
// different inputs never give the same output. 0 stays 0.
std::uint32_t mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// ---- the save, read as the game's own getters read it ----

std::vector<std::string> wornItems() {
    using IO = EquipmentDataIoController;
    // An empty slot is left out, so the size of the list is the number of items worn; the battle
    // row relies on that.
    std::vector<std::string> worn;
    for (const std::string& id : {IO::getHeadItemName(), IO::getBodyItemName(), IO::getDecorationsItemName(),
                                  IO::getWeaponItemName(), IO::getBootItemName(), IO::getGloveItemName(),
                                  IO::getOtherHandItemName()})
        if (!id.empty()) worn.push_back(id);
    return worn;
}

// The job comes from the caller and everything else from the store, so the result is right only
// for the moment of the call: a battle or a town visit makes it stale.
SimSetup setupFromStore(HeroJob job) {
    SimSetup s;
    s.job = job;
    s.look = DataController::getHeroRoleIndex();
    s.skills = {DataController::getSkill01PointNum(), DataController::getSkill02PointNum(),
                DataController::getSkill03PointNum(), DataController::getSkill04PointNum(),
                DataController::getSkill05PointNum(), DataController::getSkill06PointNum()};
    s.unspentPoints = DataController::getTotalUnUsedSkillPoint();
    s.worn = wornItems();
    s.heroPower = EquipmentDataIoController::getTotalHeroPower();
    s.potions = {PotionController::getPotion01Num(), PotionController::getPotion02Num(),
                 PotionController::getPotion03Num(), PotionController::getPotion04Num()};
    return s;
}

// Must run before the battle: the items owned and the magic points are read from the store here,
// not from `hero`, and afterwards they would include what the battle won.
CampaignBattle battleGoingIn(const SimOptions& o, std::int64_t index, std::int32_t battle, const SimSetup& hero) {
    CampaignBattle b;
    b.campaign = index;
    // The sum wraps at 2^32: seed 4294967295 with index 1 gives 0. playCampaign works out the same
    // sum for the town's seeds, so the two must stay alike.
    b.campaignSeed = o.seed + static_cast<std::uint32_t>(static_cast<std::uint64_t>(index) & 0xffffffffu);
    b.battle = battle;
    b.battleSeed = battleSeedOf(b.campaignSeed, battle);
    b.job = hero.job;
    b.policy = o.policy;
    b.between = betweenText(o.campaign);
    b.heroPower = hero.heroPower;
    b.itemsWorn = static_cast<std::int32_t>(hero.worn.size());
    b.itemsOwned = static_cast<std::int32_t>(EquipmentControler::Action::inventory_getInventoryItems().size());
    b.magicPoints = EquipmentDataIoController::getMagicPoint();
    b.skills = hero.skills;
    b.unspentPoints = hero.unspentPoints;
    b.potions = hero.potions;
    return b;
}

// Fills in the half of the row known only after the battle. It overwrites `fault`, so faults of
// the town have to be added after this call.
void addOutcome(CampaignBattle& b, const RunRecord& r) {
    b.outcome = r.outcome;
    b.rankReached = r.rankReached;
    // Searching from the highest boss down, the first one with a time is the answer: with times
    // for bosses 1 and 2 only, lastFelled is 2. With no times it keeps its 0.
    for (int boss = kBosses; boss >= 1; --boss)
        if (r.secondsToKill[static_cast<std::size_t>(boss - 1)]) {
            b.lastFelled = boss;
            break;
        }
    b.gameSeconds = r.gameSeconds;
    b.attack = r.attackAtStart;
    b.defence = r.defenceAtStart;
    b.life = r.lifeAtStart;
    b.itemsWon = static_cast<std::int32_t>(r.itemsWon.size());
    b.magicWon = static_cast<std::int32_t>(r.magicPointsWon);
    b.pointsWon = static_cast<std::int32_t>(r.skillPointsWon);
    b.fault = r.fault;
}

// ---- the CSV ----

std::string quoted(const std::string& s) {
    // A quote inside the text is doubled, which splitCells undoes: a"b is written as "a""b".
    // Commas inside then do not split the cell.
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// Splits a row into its cells; false on a quote left open or text after a closing quote.
bool splitCells(std::string_view row, std::vector<std::string>& cells) {
    cells.clear();
    std::string cell;
    // `wasQuoted` outlasts the closing quote until the next comma, so that only a comma or the end
    // of the row may follow. Without it the cell "" would look untouched and could be opened a
    // second time.
    bool inQuotes = false, wasQuoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (inQuotes) {
            // Inside quotes a comma is plain text. Two quotes in a row stand for one, and the
            // second is skipped; a single one closes the cell.
            if (c != '"') cell += c;
            else if (i + 1 < row.size() && row[i + 1] == '"') {
                cell += '"';
                ++i;
            } else inQuotes = false;
        } else if (c == ',') {
            cells.push_back(std::move(cell));
            // A moved-from string holds no promised value, so it is cleared before the next cell
            // is gathered.
            cell.clear();
            wasQuoted = false;
        } else if (c == '"' && cell.empty() && !wasQuoted) {
            inQuotes = wasQuoted = true;
        } else if (wasQuoted) {
            return false;
        } else {
            cell += c;
        }
    }
    if (inQuotes) return false;
    // The last cell has no comma after it and is added here. An empty row therefore gives one
    // empty cell, not none.
    cells.push_back(std::move(cell));
    return true;
}

// The one list of columns, 33 in all, built at the first call. The parser checks the number of
// cells against it and takes the column names in its errors from it, so a column added here needs
// its place in campaignCsvRow and parseCampaignCsvRow too.
const std::vector<std::string>& columns() {
    static const std::vector<std::string> c = [] {
        std::vector<std::string> v = {"campaign", "campaign_seed", "battle", "battle_seed", "job", "policy", "between",
                                      "outcome", "rank", "last_felled", "game_seconds", "attack", "defence", "life",
                                      "hero_power", "items_worn", "items_owned", "magic_points"};
        for (int i = 1; i <= 6; ++i) v.push_back("skill" + std::to_string(i));
        v.push_back("unspent_points");
        for (int i = 1; i <= 4; ++i) v.push_back("potion" + std::to_string(i));
        for (const char* s : {"items_won", "magic_won", "points_won", "fault"}) v.emplace_back(s);
        return v;
    }();
    return c;
}

// The text is read as a long long and then held to the range, so -1 is refused for an unsigned
// seed instead of wrapping, and 4294967295 still fits. The whole text must be used: "12x" and an
// empty cell fail. `out` is untouched on failure.
template <class T> bool whole(const std::string& text, T low, T high, T& out) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < static_cast<long long>(low) ||
        v > static_cast<long long>(high))
        return false;
    out = static_cast<T>(v);
    return true;
}

bool decimal(const std::string& text, double& out) {
    // strtod would stop at the start of an empty text, which the end check below would take for a
    // complete number 0.
    if (text.empty() || text.size() > 32) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Refuses trailing text such as "1.5x", the words "inf" and "nan" that strtod accepts, and
    // numbers too large for a double, which come back as infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

std::optional<Outcome> outcomeOf(const std::string& text) {
    // Compares with the same names the row writer uses, so a renamed outcome still reads back.
    for (Outcome o : {Outcome::won, Outcome::died, Outcome::timedOut, Outcome::left})
        if (text == outcomeName(o)) return o;
    return std::nullopt;
}

// The battle at which a share q of all `campaigns` had got there, from the sorted battles of those
// that did.
std::optional<std::int32_t> battleByShare(const std::vector<std::int32_t>& sorted, std::int64_t campaigns, double q) {
    // With 20 campaigns of which 7 got there, q = 0.1 gives rank 2, the second smallest battle; q
    // = 0.5 gives rank 10, beyond the 7, so there is no answer.
    const auto rank = static_cast<std::int64_t>(std::ceil(q * static_cast<double>(campaigns)));
    // Keeps the index below from becoming -1 when there are no campaigns; the size check then
    // returns none.
    const std::int64_t at = std::max<std::int64_t>(rank, 1);
    if (at > static_cast<std::int64_t>(sorted.size())) return std::nullopt;
    return sorted[static_cast<std::size_t>(at - 1)];
}

// `battles` holds one entry for each campaign that got there, while `campaigns` counts all of
// them. The shares are taken of the latter, so campaigns that never got there push the percentiles
// back.
FirstFelled firstFelled(std::vector<std::int32_t> battles, std::int64_t campaigns) {
    std::sort(battles.begin(), battles.end());
    FirstFelled f;
    f.campaigns = static_cast<std::int64_t>(battles.size());
    f.p10 = battleByShare(battles, campaigns, 0.1);
    f.median = battleByShare(battles, campaigns, 0.5);
    f.p90 = battleByShare(battles, campaigns, 0.9);
    return f;
}

// For an even count this is the lower of the two middle values, not their mean: 1, 2, 3, 4 gives
// 2. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

std::string battleText(const std::optional<std::int32_t>& b) { return b ? std::to_string(*b) : "-"; }

} // namespace

// The campaign seed is mixed first because neighbouring campaigns have neighbouring seeds. The
// factor is odd, so within a campaign different battle numbers give different seeds. Negative
// numbers wrap and are valid; playCampaign uses them for the advertisements.
std::uint32_t battleSeedOf(std::uint32_t campaignSeed, std::int32_t battle) {
    return mix(mix(campaignSeed) + static_cast<std::uint32_t>(battle) * 0x9e3779b9U);
}

// Starts from the battle's seed and mixes once more, to give the town a draw of its own beside the
// battle of the same number.
std::uint32_t townSeedOf(std::uint32_t campaignSeed, std::int32_t battle) {
    return mix(battleSeedOf(campaignSeed, battle) ^ 0x5bd1e995U);
}

std::string campaignCsvHeader() {
    std::string h;
    for (const std::string& c : columns()) h += (h.empty() ? "" : ",") + c;
    return h;
}

// Policy, between and fault are quoted because they are free text. The seconds and the hero's
// figures keep three decimals, so a battle read back from its row can differ slightly from the one
// written.
std::string campaignCsvRow(const CampaignBattle& b) {
    std::string row = std::to_string(b.campaign) + "," + std::to_string(b.campaignSeed) + "," +
                      std::to_string(b.battle) + "," + std::to_string(b.battleSeed) + "," + jobName(b.job) + "," +
                      quoted(b.policy) + "," + quoted(b.between) + "," + outcomeName(b.outcome) + "," +
                      std::to_string(b.rankReached) + "," + std::to_string(b.lastFelled) + "," +
                      format("%.3f,%.3f,%.3f,%.3f", b.gameSeconds, b.attack, b.defence, b.life);
    // From here on the cells are joined in the order of columns(); a swap among these whole
    // numbers would still parse and go unnoticed.
    for (std::int32_t v : {b.heroPower, b.itemsWorn, b.itemsOwned, b.magicPoints}) row += "," + std::to_string(v);
    for (std::int32_t v : b.skills) row += "," + std::to_string(v);
    row += "," + std::to_string(b.unspentPoints);
    for (std::int32_t v : b.potions) row += "," + std::to_string(v);
    for (std::int32_t v : {b.itemsWon, b.magicWon, b.pointsWon}) row += "," + std::to_string(v);
    return row + "," + quoted(b.fault);
}

// Reads the cells from left to right with `at` as the cursor. After the first failure `ok` is
// false, the cursor stands still and the remaining steps do nothing, so the error names the first
// bad column. The caller gets a complete battle or none.
std::optional<CampaignBattle> parseCampaignCsvRow(std::string_view row, const std::string& where, std::string& error) {
    std::vector<std::string> cells;
    if (!splitCells(row, cells)) {
        error = where + ": a quoted cell is not closed where it should be";
        return std::nullopt;
    }
    const auto& names = columns();
    if (cells.size() != names.size()) {
        error = where + ": " + std::to_string(cells.size()) + " cells, " + std::to_string(names.size()) + " expected";
        return std::nullopt;
    }
    CampaignBattle b;
    std::size_t at = 0;
    bool ok = true;
    // `at` must still point to the bad cell when this is called, since both the column name and
    // the text shown come from it.
    auto bad = [&](const char* what) {
        if (ok) error = where + ": column '" + names[at] + "': '" + cells[at] + "' is not " + what;
        ok = false;
    };
    auto next = [&]() -> const std::string& { return cells[at]; };
    // Reads a number from 0 to `high` and moves on only on success.
    auto count = [&](std::int32_t& v, std::int32_t high) {
        if (ok && !whole<std::int32_t>(next(), 0, high, v)) bad("a whole number in range");
        if (ok) ++at;
    };
    if (!whole<std::int64_t>(next(), 0, kMaxCampaigns - 1, b.campaign)) bad("a campaign index");
    if (ok) ++at;
    if (ok && !whole<std::uint32_t>(next(), 0, 0xffffffffU, b.campaignSeed)) bad("a seed");
    if (ok) ++at;
    count(b.battle, kMaxCampaignBattles);
    if (ok && b.battle < 1) {
        // count has already moved past the cell. For a battle of 0 the cursor stands at 3 and goes
        // back to 2, so that the error names "battle".
        --at;
        bad("a battle number from 1");
    }
    if (ok && !whole<std::uint32_t>(next(), 0, 0xffffffffU, b.battleSeed)) bad("a seed");
    if (ok) ++at;
    if (ok) {
        // parseJob's own message is dropped in favour of one that names the column.
        std::string jobError;
        if (!parseJob(next(), b.job, jobError)) bad("a job (knight or fighter)");
        else ++at;
    }
    if (ok) {
        if (!isPolicyName(next())) bad("a policy name");
        else b.policy = cells[at++];
    }
    if (ok) {
        // Only checked for being present; unlike the policy's name, the text is taken as it is.
        if (next().empty()) bad("a player policy");
        else b.between = cells[at++];
    }
    if (ok) {
        if (const auto o = outcomeOf(next())) {
            b.outcome = *o;
            ++at;
        } else bad("an outcome (won, died, timed out or left)");
    }
    count(b.rankReached, kBosses);
    count(b.lastFelled, kBosses);
    for (double* v : {&b.gameSeconds, &b.attack, &b.defence, &b.life}) {
        if (ok && !decimal(next(), *v)) bad("a number 0 or more");
        if (ok) ++at;
    }
    // An upper bound for the amounts, well inside 32 bits. A negative amount is refused as well,
    // because count starts at 0.
    constexpr std::int32_t kCap = 1'000'000'000;
    for (std::int32_t* v : {&b.heroPower, &b.itemsWorn, &b.itemsOwned, &b.magicPoints}) count(*v, kCap);
    for (std::int32_t& v : b.skills) count(v, kCap);
    count(b.unspentPoints, kCap);
    for (std::int32_t& v : b.potions) count(v, kCap);
    for (std::int32_t* v : {&b.itemsWon, &b.magicWon, &b.pointsWon}) count(*v, kCap);
    // Must come before the last cell is read: only when all went well does `at` point to the fault
    // column.
    if (!ok) return std::nullopt;
    b.fault = cells[at];
    return b;
}

// Each round goes: advertisements if a day begins, hero read from the store, battle, town. A fault
// is noted in the row and does not end the campaign, so there is one row for each battle.
std::vector<CampaignBattle> playCampaign(const SimOptions& o, std::int64_t index) {
    std::vector<CampaignBattle> battles;
    const CampaignSettings& c = o.campaign;
    // The player as the set-up made them; from here on only the game writes the save.
    resetRunStatics(0);
    // Applied once, before the first battle. Doing it in the loop would throw away what the hero
    // has won.
    applySetup(o.setup);
    RunOptions run = o.run;
    // Set whatever the caller's options say, since the next round reads the hero from what this
    // battle leaves in the store.
    run.keepStore = true;
    for (std::int32_t n = 1; n <= c.battles; ++n) {
        const std::uint32_t campaignSeed =
            o.seed + static_cast<std::uint32_t>(static_cast<std::uint64_t>(index) & 0xffffffffu);
        std::string townFault;
        // A day begins at battle 1 and then every battlesPerDay battles: with 3 a day, before
        // battles 1, 4 and 7. battlesPerDay must not be 0 when there are advertisements.
        if (c.adsPerDay > 0 && (n - 1) % c.battlesPerDay == 0) {
            // A copy with the policy set to none keeps this visit to the advertisements; the
            // player's own policy has its turn after the battle.
            CampaignSettings adsOnly = c;
            adsOnly.between = BetweenPolicy::none;
            // The negative number keeps this visit's seed apart from that of the visit after the
            // same battle: before battle 4 it is drawn from -4, after it from 4.
            townFault = visitTown(adsOnly, c.adsPerDay, townSeedOf(campaignSeed, -n), o.run.sceneFolder).fault;
        }
        // Read after the advertisements, so that what they added to the save goes into the battle
        // and its row.
        const SimSetup hero = setupFromStore(o.setup.job);
        CampaignBattle b = battleGoingIn(o, index, n, hero);
        addOutcome(b, runBattle(hero, o.policy, o.policySettings, b.battleSeed, run));
        // The row has room for one fault: the battle's own comes first, then the pharmacy's, then
        // that of the visit afterwards.
        if (b.fault.empty() && !townFault.empty()) b.fault = "the pharmacy: " + townFault;
        // After the last battle there is no visit, as no battle would follow to show its effect.
        // The 0 leaves the advertisements to the start of the day.
        if (n < c.battles && c.between != BetweenPolicy::none) {
            const TownVisit visit = visitTown(c, 0, townSeedOf(campaignSeed, n), o.run.sceneFolder);
            if (b.fault.empty() && !visit.fault.empty()) b.fault = "after the battle: " + visit.fault;
        }
        battles.push_back(std::move(b));
    }
    // Reset again at the end, so that nothing of this campaign is left for whatever runs next in
    // the process.
    resetRunStatics(0);
    return battles;
}

std::vector<CampaignBattle> runCampaigns(const SimOptions& o, std::string& error) {
    const CampaignSettings& c = o.campaign;
    std::vector<std::int64_t> jobs;
    // Shards take turns: shard 1 of 3 with 10 campaigns plays 1, 4 and 7. Shards of different
    // index never share a campaign. shardCount must be above 0 or the loop would not end.
    for (std::int64_t i = c.shardIndex; i < c.campaigns; i += c.shardCount) jobs.push_back(i);
    auto text = [&o](std::int64_t index) {
        std::string out;
        for (const CampaignBattle& b : playCampaign(o, index)) out += campaignCsvRow(b) + "\n";
        return out;
    };
    std::vector<std::string> lines;
    // A single campaign on one thread is played in this process, but still goes through text, so
    // its figures are rounded just as a worker's are.
    if (jobs.size() == 1 && o.threads == 1) {
        const std::string all = text(jobs.front());
        // Each row ends in a line break, so the search finds the last one too and nothing is left
        // over.
        for (std::size_t start = 0, nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(all.substr(start, nl - start));
    } else {
        lines = linesFromWorkers(
            jobs, o.threads, text,
            [](std::int64_t index, const std::string& why) {
                return kFaultMark + std::string("campaign ") + std::to_string(index) + ": " + why + "\n";
            },
            error);
    }
    std::vector<CampaignBattle> battles;
    for (const std::string& line : lines) {
        if (line.starts_with(kFaultMark)) {
            // The first error is kept and later ones are dropped. The loop goes on, so that the
            // rows of the other campaigns are still returned.
            if (error.empty()) error = line.substr(std::string_view(kFaultMark).size());
            continue;
        }
        std::string rowError;
        if (auto b = parseCampaignCsvRow(line, "a worker's row", rowError)) battles.push_back(std::move(*b));
        else if (error.empty()) error = rowError;
    }
    // Rows need not arrive in the order of the campaigns. Campaign and battle together are unique,
    // so the result is the same for any number of workers.
    std::sort(battles.begin(), battles.end(), [](const CampaignBattle& a, const CampaignBattle& b) {
        return a.campaign != b.campaign ? a.campaign < b.campaign : a.battle < b.battle;
    });
    return battles;
}

std::vector<std::int32_t> growthBattles(std::int32_t battles) {
    std::vector<std::int32_t> at{1};
    if (battles <= 1) return at;
    // About eight steps of a round size.
    std::int32_t step = 1;
    // Takes the largest size that fits at least four times: 30 battles give 5, as 30 / 10 is only
    // 3, and the list is 1, 5, 10, 15, 20, 25, 30. With 2 or 3 battles none fits and the step
    // stays 1.
    for (std::int32_t s : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000, 10000})
        if (battles / s >= 4) step = s;
    // Battle 1 is already in the list and the last is added below, so both are left out here and
    // none appears twice.
    for (std::int32_t n = step; n < battles; n += step)
        if (n > 1) at.push_back(n);
    at.push_back(battles);
    return at;
}

// Takes job, policy and between from the first row, so all rows must come from the same kind of
// run. No rows give an empty report.
CampaignReport summarizeCampaigns(const std::vector<CampaignBattle>& battles) {
    CampaignReport r;
    if (battles.empty()) return r;
    r.job = battles.front().job;
    r.policy = battles.front().policy;
    r.between = battles.front().between;
    std::array<std::vector<std::int32_t>, kBosses> felled;
    std::vector<std::int32_t> firstWins;
    std::int64_t battlesAfterFirst = 0, laterWins = 0;
    // Only the battles to be shown get a key, made before the rows are read; the rest are passed
    // over by find(). The map's order puts the growth rows in battle order.
    std::map<std::int32_t, std::array<std::vector<double>, 5>> figures;
    for (std::int32_t n : growthBattles(std::max_element(battles.begin(), battles.end(), [](auto& a, auto& b) {
                                            return a.battle < b.battle;
                                        })->battle))
        figures[n];
    for (std::size_t start = 0; start < battles.size();) {
        // Rows start to end - 1 are one campaign. Unsorted rows would split a campaign and count
        // it more than once.
        std::size_t end = start;
        while (end < battles.size() && battles[end].campaign == battles[start].campaign) ++end;
        ++r.campaigns;
        r.battles = std::max(r.battles, static_cast<std::int32_t>(end - start));
        std::array<bool, kBosses> seen{};
        std::optional<std::int32_t> firstWin;
        for (std::size_t i = start; i < end; ++i) {
            const CampaignBattle& b = battles[i];
            r.faults += !b.fault.empty();
            // Felling a boss counts for those below it too: a lastFelled of 3 enters bosses 1, 2
            // and 3. `seen` lets only the first such battle of the campaign in.
            for (int boss = 1; boss <= b.lastFelled; ++boss) {
                const auto k = static_cast<std::size_t>(boss - 1);
                if (!seen[k]) felled[k].push_back(b.battle);
                seen[k] = true;
            }
            if (b.outcome == Outcome::won) {
                ++r.wins;
                if (firstWin) ++laterWins;
                else firstWin = b.battle;
            }
            if (const auto f = figures.find(b.battle); f != figures.end()) {
                f->second[0].push_back(b.attack);
                f->second[1].push_back(b.defence);
                f->second[2].push_back(b.life);
                f->second[3].push_back(b.heroPower);
                f->second[4].push_back(b.itemsWorn);
            }
        }
        if (firstWin) {
            firstWins.push_back(*firstWin);
            // For wins at battles 4, 6 and 9 of 10 this adds 6 battles, and laterWins has grown by
            // 2, which makes 3.0 battles per later win.
            battlesAfterFirst += battles[end - 1].battle - *firstWin;
        }
        start = end;
    }
    // Has to wait for the end of the loop, because the shares need the full number of campaigns.
    for (std::size_t k = 0; k < felled.size(); ++k) r.bosses[k] = firstFelled(felled[k], r.campaigns);
    r.firstWin = firstFelled(firstWins, r.campaigns);
    // One ratio over all campaigns together, so a campaign that never won again still adds its
    // battles. With no later win it stays unset, which also avoids a division by 0.
    if (laterWins > 0) r.battlesPerLaterWin = static_cast<double>(battlesAfterFirst) / static_cast<double>(laterWins);
    for (const auto& [n, v] : figures)
        r.growth.push_back({n, median(v[0]), median(v[1]), median(v[2]), median(v[3]), median(v[4])});
    return r;
}

std::string campaignTable(const CampaignReport& r) {
    std::string out = format("%lld campaigns of %d battles, %s, policy %s, between battles %s\n",
                             static_cast<long long>(r.campaigns), r.battles, jobName(r.job).c_str(), r.policy.c_str(),
                             r.between.c_str());
    // The percentage is guarded because an empty report has 0 campaigns.
    out += format("wins %lld; campaigns with a win %lld (%.1f%%); failed checks %lld\n\n",
                  static_cast<long long>(r.wins), static_cast<long long>(r.firstWin.campaigns),
                  r.campaigns > 0 ? 100.0 * static_cast<double>(r.firstWin.campaigns) / static_cast<double>(r.campaigns)
                                  : 0.0,
                  static_cast<long long>(r.faults));
    out += "first felled at battle   campaigns     10%     50%     90%\n";
    // The widths match the heading above; a percentile that too few campaigns reached is shown as
    // "-".
    auto line = [&](const std::string& name, const FirstFelled& f) {
        out += format("%-22s %11lld  %6s  %6s  %6s\n", name.c_str(), static_cast<long long>(f.campaigns),
                      battleText(f.p10).c_str(), battleText(f.median).c_str(), battleText(f.p90).c_str());
    };
    for (int k = 0; k < kBosses; ++k) line("boss " + std::to_string(k + 1), r.bosses[static_cast<std::size_t>(k)]);
    line("first win", r.firstWin);
    out += r.battlesPerLaterWin ? format("battles per win after the first: %.2f\n", *r.battlesPerLaterWin)
                                : std::string("battles per win after the first: -\n");
    out += "\nmedian going into battle   attack  defence      life  hero power  items worn\n";
    for (const FigureGrowth& g : r.growth)
        out += format("battle %-18d %7.1f  %7.1f  %8.1f  %10.0f  %10.0f\n", g.battle, g.attack, g.defence, g.life,
                      g.heroPower, g.itemsWorn);
    return out;
}

} // namespace orvo::sim
