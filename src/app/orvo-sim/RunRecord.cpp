/*
 * Carries a battle's record out of the process that played it, in two forms. toLine packs it into
 * one line of JSON and fromLine rebuilds the record from that line, refusing what does not fit.
 * csvHeader and csvRow give a flat table, one way only. The halves of each pair share no list of
 * fields, so a new field has to be added by hand to both, under the same key in the JSON and at
 * the same place in the CSV.
 */
#include "app/orvo-sim/RunRecord.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/scene/BoundedJson.h"

namespace orvo::sim {
namespace {

using json = nlohmann::ordered_json;

// The place in the list is the roll's index, the same one RunRecord::skills uses, so reordering
// the names would put them on other tallies. The fighter has five rolls; the empty names fill his
// list up to kSkillRolls.
constexpr const char* kKnightRolls[kSkillRolls] = {"skill 2 strike", "skill 3 heal", "skill 4 revive",
                                                   "skill 5 strike", "skill 6 guard", "skill 6 counter",
                                                   "skill 6 heal"};
constexpr const char* kFighterRolls[kSkillRolls] = {"skill 2 counter",   "skill 3 strike", "skill 5 full energy",
                                                    "skill 6 heal",      "skill 6 strike", "",
                                                    ""};

// A boss's index is its place in the list, so an absent figure is written as null rather than left
// out: felled in 12.5 seconds, then nothing, begins [12.5,null,...].
json optionals(const std::array<std::optional<double>, kBosses>& v) {
    json a = json::array();
    for (const auto& x : v) a.push_back(x ? json(*x) : json(nullptr));
    return a;
}

// The exact length is required, as a shorter list would leave it open which bosses it speaks of.
// On false, entries before the bad one are already in out; fromLine then drops the whole record.
bool readOptionals(const json& a, std::array<std::optional<double>, kBosses>& out) {
    if (!a.is_array() || a.size() != kBosses) return false;
    for (std::size_t i = 0; i < kBosses; ++i) {
        if (a[i].is_null()) out[i].reset();
        else if (a[i].is_number()) out[i] = a[i].get<double>();
        else return false;
    }
    return true;
}

// Unlike readOptionals this takes no null. The JSON library writes a non-finite double as null, so
// a list holding one is refused here instead of being read as a number.
template <class T, std::size_t N> bool readArray(const json& a, std::array<T, N>& out) {
    if (!a.is_array() || a.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!a[i].is_number()) return false;
        out[i] = a[i].get<T>();
    }
    return true;
}

// Absent becomes an empty field and zero becomes 0.000, so the table keeps "not felled" apart from
// a real zero. A plain double converts to the optional by itself, which is how csvRow passes
// gameSeconds.
std::string cell(const std::optional<double>& v) {
    if (!v) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", *v);
    return text;
}

// Rounds to a whole number without an exponent: 1234.6 gives 1235.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

} // namespace

const char* outcomeName(Outcome o) {
    switch (o) {
    case Outcome::won: return "won";
    case Outcome::died: return "died";
    case Outcome::timedOut: return "timed out";
    case Outcome::left: return "left";
    }
    // Reached only by a value outside the enumerators, such as one cast from an unchecked int.
    // With no default label in the switch, a compiler can still warn when a new outcome has no
    // case.
    return "?";
}

// These words are also the ends of the CSV's damage columns (damage_attack, damage_skills, ...),
// so changing one renames a column.
const char* damageSourceName(DamageSource s) {
    switch (s) {
    case DamageSource::attack: return "attack";
    case DamageSource::skill: return "skills";
    case DamageSource::finisher: return "finisher";
    case DamageSource::potion: return "potions";
    case DamageSource::dragon: return "dragon";
    }
    return "?";
}

const char* skillRollName(HeroJob job, int roll) {
    // Keeps the index inside both tables. It counts from 0, while the CSV columns count from 1:
    // roll1_chances belongs to index 0.
    if (roll < 0 || roll >= kSkillRolls) return "";
    if (job == HeroJob::Knight) return kKnightRolls[roll];
    if (job == HeroJob::Fighter) return kFighterRolls[roll];
    return "";
}

std::string toLine(const RunRecord& r) {
    json skills = json::array();
    // The braces make a nested pair, chances first: 5 chances of which 2 fired become [5,2].
    // fromLine reads them by position.
    for (const SkillTally& t : r.skills) skills.push_back({t.chances, t.fired});
    const json j = {{"seed", r.seed},
                    {"job", static_cast<int>(r.job)},
                    {"outcome", static_cast<int>(r.outcome)},
                    {"rank", r.rankReached},
                    {"frames", r.frames},
                    {"seconds", r.gameSeconds},
                    {"kill", optionals(r.secondsToKill)},
                    {"life", optionals(r.lifeLeft)},
                    {"fought", optionals(r.secondsFought)},
                    {"blows", r.heroBlows},
                    {"crits", r.heroCriticals},
                    {"bossBlows", r.bossBlows},
                    {"bossMisses", r.bossMisses},
                    {"skills", skills},
                    {"finishers", r.finishers},
                    {"dragonAnswers", r.dragonAnswers},
                    {"dragonStrikes", r.dragonStrikes},
                    {"potions", r.potionsUsed},
                    {"helpers", r.helpersKilled},
                    {"items", r.itemsWon},
                    {"magic", r.magicPointsWon},
                    {"points", r.skillPointsWon},
                    {"damage", r.damageBySource},
                    {"start", {r.attackAtStart, r.defenceAtStart, r.lifeAtStart}},
                    {"fault", r.fault}};
    // dump without an indent writes no line breaks and escapes those inside strings, so a fault
    // text with a newline still fits on one line. It throws when a string is not valid UTF-8.
    return j.dump();
}

// Each key toLine writes is required: at() throws for a missing one, and the catch below turns
// that into an error text and no record. Extra keys are ignored.
std::optional<RunRecord> fromLine(const std::string& line, std::string& error) {
    json j;
    if (!parseBoundedJson(line, 4, j, error)) return std::nullopt;
    RunRecord r;
    try {
        r.seed = j.at("seed").get<std::uint32_t>();
        const int job = j.at("job").get<int>();
        const int outcome = j.at("outcome").get<int>();
        // Checked as ints before the casts, which would accept any number. Outcome has four
        // enumerators, so 3 is the last; a fifth needs a higher bound here.
        if (job < 0 || job > 1 || outcome < 0 || outcome > 3) throw std::out_of_range("job or outcome");
        r.job = static_cast<HeroJob>(job);
        r.outcome = static_cast<Outcome>(outcome);
        r.rankReached = j.at("rank").get<std::int32_t>();
        r.frames = j.at("frames").get<std::int64_t>();
        r.gameSeconds = j.at("seconds").get<double>();
        r.heroBlows = j.at("blows").get<std::int64_t>();
        r.heroCriticals = j.at("crits").get<std::int64_t>();
        r.bossBlows = j.at("bossBlows").get<std::int64_t>();
        r.bossMisses = j.at("bossMisses").get<std::int64_t>();
        const json& skills = j.at("skills");
        if (!skills.is_array() || skills.size() != kSkillRolls) throw std::out_of_range("skills");
        for (std::size_t i = 0; i < kSkillRolls; ++i)
            r.skills[i] = {skills[i].at(0).get<std::int64_t>(), skills[i].at(1).get<std::int64_t>()};
        r.dragonAnswers = j.at("dragonAnswers").get<std::int64_t>();
        r.dragonStrikes = j.at("dragonStrikes").get<std::int64_t>();
        r.helpersKilled = j.at("helpers").get<std::int64_t>();
        r.itemsWon = j.at("items").get<std::vector<std::string>>();
        r.magicPointsWon = j.at("magic").get<std::int64_t>();
        r.skillPointsWon = j.at("points").get<std::int64_t>();
        r.fault = j.at("fault").get<std::string>();
        std::array<double, 3> start{};
        // The three figures travel as one list in the order attack, defence, life, which toLine
        // fixes.
        if (!readArray(j.at("start"), start)) throw std::out_of_range("start");
        r.attackAtStart = start[0];
        r.defenceAtStart = start[1];
        r.lifeAtStart = start[2];
        if (!readOptionals(j.at("kill"), r.secondsToKill) || !readOptionals(j.at("life"), r.lifeLeft) ||
            !readOptionals(j.at("fought"), r.secondsFought) ||
            !readArray(j.at("finishers"), r.finishers) || !readArray(j.at("potions"), r.potionsUsed) ||
            !readArray(j.at("damage"), r.damageBySource))
            throw std::out_of_range("a list of the wrong size or kind");
    } catch (const std::exception& e) {
        // The library's exceptions and the out_of_range ones thrown above both derive from
        // std::exception, so they all end here with their own words inside the brackets.
        error = std::string("not a run record (") + e.what() + ")";
        return std::nullopt;
    }
    return r;
}

// The columns have to follow the order in which csvRow appends its fields; nothing checks that the
// two agree. Neither function ends its text with a newline.
std::string csvHeader() {
    std::string h = "seed,job,outcome,rank,game_seconds,hero_blows,hero_criticals,boss_blows,boss_misses";
    for (int b = 1; b <= kBosses; ++b) h += ",boss" + std::to_string(b) + "_seconds";
    for (int b = 1; b <= kBosses; ++b) h += ",boss" + std::to_string(b) + "_life_left";
    for (int b = 1; b <= kBosses; ++b) h += ",boss" + std::to_string(b) + "_seconds_fought";
    for (int i = 0; i < kSkillRolls; ++i)
        h += ",roll" + std::to_string(i + 1) + "_chances,roll" + std::to_string(i + 1) + "_fired";
    // Written out by hand: six names for the six places of RunRecord::finishers, and below them
    // four potions for potionsUsed.
    h += ",finisher_min_heal,finisher_mid_heal,finisher_max_heal,finisher_min_blow,finisher_mid_blow,finisher_max_blow";
    h += ",dragon_answers,dragon_strikes,potion1,potion2,potion3,potion4,helpers_killed,magic_points,skill_points";
    for (int s = 0; s < kDamageSources; ++s)
        h += std::string(",damage_") + damageSourceName(static_cast<DamageSource>(s));
    return h + ",items,fault";
}

// The frame count and the hero's three figures at the start are not in the row; they travel only
// through toLine.
std::string csvRow(const RunRecord& r) {
    std::string row = std::to_string(r.seed) + "," + (r.job == HeroJob::Knight ? "knight" : "fighter") + "," +
                      outcomeName(r.outcome) + "," + std::to_string(r.rankReached) + "," + cell(r.gameSeconds) +
                      "," + std::to_string(r.heroBlows) + "," + std::to_string(r.heroCriticals) + "," +
                      std::to_string(r.bossBlows) + "," + std::to_string(r.bossMisses);
    // Each boss adds its comma even when its cell is empty, so the later columns stay in place for
    // a run that ended early.
    for (const auto& s : r.secondsToKill) row += "," + cell(s);
    for (const auto& l : r.lifeLeft) row += "," + cell(l);
    for (const auto& f : r.secondsFought) row += "," + cell(f);
    for (const SkillTally& t : r.skills) row += "," + std::to_string(t.chances) + "," + std::to_string(t.fired);
    for (std::int64_t f : r.finishers) row += "," + std::to_string(f);
    row += "," + std::to_string(r.dragonAnswers) + "," + std::to_string(r.dragonStrikes);
    for (std::int64_t p : r.potionsUsed) row += "," + std::to_string(p);
    row += "," + std::to_string(r.helpersKilled) + "," + std::to_string(r.magicPointsWon) + "," +
           std::to_string(r.skillPointsWon);
    for (double d : r.damageBySource) row += "," + number(d);
    std::string items;
    // All items share one field: two items a and b become a;b, and no items leave it empty.
    for (const std::string& i : r.itemsWon) items += (items.empty() ? "" : ";") + i;
    // Item names and faults may hold commas or quotes: quoted as CSV asks.
    auto quoted = [](const std::string& s) {
        std::string q = "\"";
        // A quote inside the text is doubled: say "hi" is written as "say ""hi""", and an empty
        // text as a bare pair of quotes.
        for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    return row + "," + quoted(items) + "," + quoted(r.fault);
}

} // namespace orvo::sim
