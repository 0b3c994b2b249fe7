/*
 * Turns the command line into one SimOptions, or into a single error text at the first problem.
 * parseSimOptions first collects the flags and their values, then reads the set-up file, then
 * applies the values in the order given, and last checks what depends on several flags at once.
 * valueFlags is the table in the middle: it maps each flag that takes a value to a function that
 * checks the text and stores the result. The helpers above it build those functions, so most flags
 * are a range and an assignment.
 */
#include "app/orvo-sim/SimOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace orvo::sim {

// Kept by hand beside the code: the defaults and ranges named here are not derived from valueFlags
// or from SimOptions, so a changed limit or a new flag has to be written in both places.
const char* simUsage() {
    return "usage: orvo-sim [options]   (each option also as --name=value)\n"
           "Plays whole battles of the real battle scene without a window or drawing, as fast as\n"
           "the CPU allows, and reports what a designer needs to balance the game.\n"
           "\n"
           "Runs:\n"
           "  --runs N                 battles to play (default 1), from seeds S, S+1, ...\n"
           "  --seed S                 the first seed (default 1)\n"
           "  --threads T              workers (default 1). The engine keeps its state in statics, so\n"
           "                           two battles cannot share a process: each worker is a process of\n"
           "                           its own (fork) that reads the battle once and plays its runs one\n"
           "                           after another, each from a fresh start, sending the records\n"
           "                           back through a pipe. The records do not depend on T.\n"
           "  --policy NAME            idle | masher | steady | random (default steady)\n"
           "  --delta S                seconds per frame (default 1/60)\n"
           "  --max-minutes M          a battle still going after M game minutes ends as timed out\n"
           "                           (default 60); the back key's way out of the battle ends it as\n"
           "                           left (the simulator loads no other scene)\n"
           "  --with-particles         also run the particle effects (nothing in the fight waits on\n"
           "                           them, so the records are the same, only slower)\n"
           "  --scenes DIR             the scene folder holding battle.json (default: the source tree's)\n"
           "  --check                  fail (exit 1) on a dead fighter acting, a rank out of order, a\n"
           "                           chest granted twice, a reward outside a chest or an engine error\n"
           "  --trace                  every log line of every run on standard error, with its frame\n"
           "                           (workers write at once: use --threads 1 to keep runs apart)\n"
           "\n"
           "The hero (flags override the set-up file):\n"
           "  --setup FILE             a JSON object with any of: job, look, skills [6], unspentPoints,\n"
           "                           worn [item ids], heroPower, potions [4], startRank\n"
           "  --job knight|fighter     (default knight)\n"
           "  --look N                 the portrait chosen, 0 ... 17 (default 0)\n"
           "  --skills A,B,C,D,E,F     points of the six skills (default 10 each: the starting 60)\n"
           "  --unspent N              skill points not spent (default 0)\n"
           "  --wear ID[,ID...]        worn items by id, one per body slot\n"
           "  --hero-power N           forged hero power (default 0)\n"
           "  --potions A,B,C,D        potions of the four kinds (default 3 each)\n"
           "  --start-rank N           the first boss fought, 1 ... 11 (default 1)\n"
           "\n"
           "The steady policy:\n"
           "  --heal-below F           life button below this share of life (default 0.5)\n"
           "  --potion-below F         healing potion below this share (default 0.25)\n"
           "  --taps-per-second F      taps of the hand not holding attack (default 6)\n"
           "  --random-presses F       random policy: presses a second (default 12)\n"
           "\n"
           "Campaigns (one player's battles in a row, the save carried between them):\n"
           "  --campaign N             play N battles for each player; between two battles the player\n"
           "                           acts in town through the game's own pages\n"
           "  --campaigns M            players (default 1), from seeds S, S+1, ...\n"
           "  --between NAME           greedy | none (default greedy). greedy wears the best item of each\n"
           "                           slot, forges every magic point and spends every skill point by\n"
           "                           the split; none never spends\n"
           "  --spend A,B,C,D,E,F      greedy: shares of the skill points for skills 1 ... 6 (default\n"
           "                           1,1,1,1,1,1)\n"
           "  --ads-per-day N          advertisements watched at the pharmacy each day (default 0)\n"
           "  --battles-per-day N      battles a day (default 5)\n"
           "  --shard I/N              play only the campaigns whose index i has i % N == I (0 <= I < N);\n"
           "                           'orvo-sim merge A.csv B.csv ...' joins the parts' CSV files\n"
           "\n"
           "Report:\n"
           "  --csv FILE               one row per run (per battle of a campaign)\n"
           "  --plot DIR               PNG pictures: survival over ranks, time per boss, damage by source;\n"
           "                           of campaigns, progress.svg and figures.svg (and PNG copies when\n"
           "                           rsvg-convert is on the PATH)\n"
           "  --quiet                  no summary table\n"
           "  --help\n"
           "\n"
           "Balance numbers (the game itself always plays content/balance.json as built):\n"
           "  --tuning FILE            a JSON of changed numbers laid over the shipped ones, in the\n"
           "                           shape of content/balance.json, naming only what changes\n"
           "  --compare FILE           the same campaigns (or battles) with the shipped numbers and\n"
           "                           with FILE's changes, and the difference per boss\n"
           "\n"
           "orvo-sim merge A.csv B.csv ... [--csv FILE] [--plot DIR] [--quiet]\n"
           "  joins the CSV files of a campaign run's shards into the report of one unsharded run\n"
           "Exit status: 0 done, 1 a run failed its check (or a report could not be written), 2 bad\n"
           "arguments or set-up.\n";
}

namespace {

// Takes the whole text or nothing, and leaves out untouched on failure. from_chars accepts a
// leading minus but no plus and no spaces, so "+5" and " 5" are refused.
bool toWhole(std::string_view text, long long low, long long high, long long& out) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Three kinds of failure: ec is set for an empty text or a number too large for long long, end
    // stops early on a tail as in "12x", and the range is inclusive at both ends.
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

// Works like toWhole for decimals, bounds included. A fraction is not worked out: for "1/60"
// strtod stops at the slash and the value is refused, so a frame time has to be given as
// 0.0166667.
bool toFloat(std::string_view text, double low, double high, double& out) {
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string s(text);
    // For an empty text strtod stops where it began, which is also the end, so without this test
    // it would pass as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also reads "nan" and "inf". A NaN is neither below low nor above high, so the range
    // test alone would let it through.
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v < low || v > high) return false;
    out = v;
    return true;
}

// Gives one part more than there are commas and keeps empty ones: "a,,b" has three parts and an
// empty text has one. The parts are views into text and must not outlive it.
std::vector<std::string_view> commaList(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For "10,20" the comma is at 2, giving "10"; the next search starts at 3, finds none and
        // takes the rest, "20".
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        // After a trailing comma start equals the length of the text, which substr allows: it
        // gives an empty last part.
        start = comma + 1;
    }
}

// Needs exactly N numbers from 0 to high, and high has to fit an int32 for the cast below. When a
// later part is bad the earlier ones are already stored; parseSimOptions then returns no options
// at all, so the half-filled list is never used.
template <std::size_t N>
bool wholeList(std::string_view text, long long high, std::array<std::int32_t, N>& out) {
    const auto parts = commaList(text);
    if (parts.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        long long v = 0;
        if (!toWhole(parts[i], 0, high, v)) return false;
        out[i] = static_cast<std::int32_t>(v);
    }
    return true;
}

// What a flag does with its value; "" when taken, else what is wrong.
using Apply = std::function<std::string(std::string_view value, SimOptions& o)>;

// Builds the function for a whole-number flag. The lambda copies the bounds and the setter, since
// it stays in the table long after this call has returned. With the range 1 to 11, "11" reaches
// the setter and "12" gives "'12' is not a whole number 1 ... 11". The range is also what makes
// the setters' narrowing casts lossless.
Apply whole(long long low, long long high, std::function<void(SimOptions&, long long)> set) {
    return [=](std::string_view v, SimOptions& o) -> std::string {
        long long n = 0;
        if (!toWhole(v, low, high, n))
            return "'" + std::string(v) + "' is not a whole number " + std::to_string(low) + " ... " + std::to_string(high);
        set(o, n);
        return "";
    };
}

// The decimal twin of whole. Its message does not name the bounds, so they have to be looked up in
// the table.
Apply decimal(double low, double high, std::function<void(SimOptions&, double)> set) {
    return [=](std::string_view v, SimOptions& o) -> std::string {
        double x = 0;
        if (!toFloat(v, low, high, x)) return "'" + std::string(v) + "' is not a number within its range";
        set(o, x);
        return "";
    };
}

// For paths and names: only an empty value, as in --csv=, is refused. Nothing is opened here, so a
// wrong path shows up only when the file is used.
Apply text(std::function<void(SimOptions&, std::string_view)> set) {
    return [=](std::string_view v, SimOptions& o) -> std::string {
        if (v.empty()) return "an empty value";
        set(o, v);
        return "";
    };
}

// Built on the first call and kept until the program ends. --setup is left out on purpose, since
// its file has to be read before any of these functions runs; the switches without a value are
// handled in parseSimOptions.
const std::map<std::string, Apply, std::less<>>& valueFlags() {
    static const std::map<std::string, Apply, std::less<>> flags = {
        {"--runs", whole(1, kMaxRuns, [](SimOptions& o, long long n) { o.runs = n; })},
        {"--seed", whole(0, 0xffffffffLL, [](SimOptions& o, long long n) { o.seed = static_cast<std::uint32_t>(n); })},
        {"--threads", whole(1, kMaxThreads, [](SimOptions& o, long long n) { o.threads = static_cast<int>(n); })},
        {"--policy",
         [](std::string_view v, SimOptions& o) -> std::string {
             // The policy is kept as its name, so a misspelt one has to be caught here.
             if (!isPolicyName(v)) return "unknown policy '" + std::string(v) + "' (idle, masher, steady or random)";
             o.policy = std::string(v);
             return "";
         }},
        {"--delta", decimal(1e-3, 0.25, [](SimOptions& o, double x) { o.run.delta = static_cast<float>(x); })},
        {"--max-minutes", decimal(0.01, 10000, [](SimOptions& o, double x) { o.run.maxGameSeconds = 60.0 * x; })},
        {"--job",
         [](std::string_view v, SimOptions& o) -> std::string {
             std::string error;
             // parseJob is called before either text is chosen, so error already holds its message
             // when it is returned.
             return parseJob(v, o.setup.job, error) ? "" : error;
         }},
        {"--look", whole(0, kMaxLook, [](SimOptions& o, long long n) { o.setup.look = static_cast<std::int32_t>(n); })},
        {"--skills",
         [](std::string_view v, SimOptions& o) -> std::string {
             // The limit holds for each of the six numbers, not for their sum. The 500 in the
             // message is typed by hand and has to move with kMaxTotalSkillPoints.
             return wholeList(v, kMaxTotalSkillPoints, o.setup.skills) ? "" : "six whole numbers 0 ... 500 are expected";
         }},
        {"--unspent", whole(0, kMaxTotalSkillPoints,
                            [](SimOptions& o, long long n) { o.setup.unspentPoints = static_cast<std::int32_t>(n); })},
        {"--wear",
         [](std::string_view v, SimOptions& o) -> std::string {
             // Collected apart and stored only once each id has passed. The list replaces the one
             // from the set-up file instead of adding to it, and a second --wear replaces the
             // first.
             std::vector<std::string> worn;
             for (std::string_view id : commaList(v)) {
                 std::string error;
                 // Sees one id at a time, so two items for the same body slot cannot be noticed at
                 // this point.
                 if (!parseWornItem(id, error)) return error;
                 worn.emplace_back(id);
             }
             o.setup.worn = std::move(worn);
             return "";
         }},
        {"--hero-power",
         whole(0, kMaxHeroPower, [](SimOptions& o, long long n) { o.setup.heroPower = static_cast<std::int32_t>(n); })},
        {"--potions",
         [](std::string_view v, SimOptions& o) -> std::string {
             // The 100000 is typed by hand too and has to follow kMaxPotions.
             return wholeList(v, kMaxPotions, o.setup.potions) ? "" : "four whole numbers 0 ... 100000 are expected";
         }},
        {"--start-rank", whole(1, 11, [](SimOptions& o, long long n) { o.setup.startRank = static_cast<std::int32_t>(n); })},
        {"--heal-below", decimal(0, 1, [](SimOptions& o, double x) { o.policySettings.healBelow = static_cast<float>(x); })},
        {"--potion-below",
         decimal(0, 1, [](SimOptions& o, double x) { o.policySettings.potionBelow = static_cast<float>(x); })},
        {"--taps-per-second",
         decimal(0.1, 60, [](SimOptions& o, double x) { o.policySettings.tapsPerSecond = static_cast<float>(x); })},
        {"--random-presses",
         decimal(0.1, 600, [](SimOptions& o, double x) { o.policySettings.randomPressesPerSecond = static_cast<float>(x); })},
        {"--scenes", text([](SimOptions& o, std::string_view v) { o.run.sceneFolder = std::string(v); })},
        {"--csv", text([](SimOptions& o, std::string_view v) { o.csvFile = std::string(v); })},
        {"--plot", text([](SimOptions& o, std::string_view v) { o.plotFolder = std::string(v); })},
        {"--tuning", text([](SimOptions& o, std::string_view v) { o.tuningFile = std::string(v); })},
        {"--compare", text([](SimOptions& o, std::string_view v) { o.compareFile = std::string(v); })},
        {"--campaign", whole(1, kMaxCampaignBattles, [](SimOptions& o, long long n) {
             // A count above 0 is also the sign that campaigns are played: campaignConflict reads
             // 0 as single battles, which is why the range starts at 1.
             o.campaign.battles = static_cast<std::int32_t>(n);
         })},
        {"--campaigns", whole(1, kMaxCampaigns, [](SimOptions& o, long long n) { o.campaign.campaigns = n; })},
        {"--between",
         [](std::string_view v, SimOptions& o) -> std::string {
             if (v == "greedy") o.campaign.between = BetweenPolicy::greedy;
             else if (v == "none") o.campaign.between = BetweenPolicy::none;
             else return "unknown player policy '" + std::string(v) + "' (greedy or none)";
             return "";
         }},
        {"--spend",
         [](std::string_view v, SimOptions& o) -> std::string {
             // Shares, not points: 2,1,0,0,0,0 asks for twice as much for skill 1 as for skill 2,
             // and nothing for the rest.
             if (!wholeList(v, 1000, o.campaign.spend)) return "six whole numbers 0 ... 1000 are expected";
             // One share above 0 is enough. Six zeros would leave no skill to spend on.
             for (std::int32_t s : o.campaign.spend)
                 if (s > 0) return "";
             return "at least one share above 0 is expected";
         }},
        {"--ads-per-day",
         whole(0, kMaxAdsPerDay, [](SimOptions& o, long long n) { o.campaign.adsPerDay = static_cast<std::int32_t>(n); })},
        {"--battles-per-day", whole(1, kMaxCampaignBattles, [](SimOptions& o, long long n) {
             o.campaign.battlesPerDay = static_cast<std::int32_t>(n);
         })},
        {"--shard",
         [](std::string_view v, SimOptions& o) -> std::string {
             // Split at the first slash, so in "1/2/3" the second part is "2/3", which toWhole
             // refuses.
             const std::size_t slash = v.find('/');
             long long index = 0, count = 0;
             // The count is read first because it bounds the index: "2/4" allows 0 to 3 and takes
             // 2, while "4/4" fails. With "0/0" the count is refused before count - 1 is used.
             if (slash == std::string_view::npos || !toWhole(v.substr(slash + 1), 1, kMaxCampaigns, count) ||
                 !toWhole(v.substr(0, slash), 0, count - 1, index))
                 return "'" + std::string(v) + "' is not I/N with 0 <= I < N";
             o.campaign.shardIndex = index;
             o.campaign.shardCount = count;
             return "";
         }},
    };
    return flags;
}

// The flags that belong to campaigns, and those that belong to single battles.
std::string campaignConflict(const SimOptions& o, const std::vector<std::pair<std::string, std::string>>& given) {
    // Asks whether the flag was typed, not what it holds: --campaigns 1 without --campaign is
    // refused although 1 is the default.
    auto has = [&](const char* flag) {
        return std::any_of(given.begin(), given.end(), [&](const auto& g) { return g.first == flag; });
    };
    // For single battles the first campaign flag found is reported, in the order of this list and
    // not of the command line.
    if (o.campaign.battles == 0) {
        for (const char* flag : {"--campaigns", "--between", "--spend", "--ads-per-day", "--battles-per-day", "--shard"})
            if (has(flag)) return std::string(flag) + ": only with --campaign N";
        return "";
    }
    if (has("--runs")) return "--runs: a campaign counts --campaigns, not --runs";
    if (has("--start-rank")) return "--start-rank: a campaign's battles start at boss 1, as the game's do";
    // Only a typed --spend clashes with --between none; the default shares do not.
    if (has("--spend") && o.campaign.between != BetweenPolicy::greedy) return "--spend: only the greedy player spends";
    return "";
}

} // namespace

std::optional<SimOptions> parseSimOptions(int argc, const char* const* argv, std::string& error) {
    // The set-up file comes first, whatever its place, so that flags override it.
    SimOptions o;
    // Values are kept as text in the order given and not yet applied. A flag given twice stays in
    // the list twice, and the later one wins when they are applied.
    std::vector<std::pair<std::string, std::string>> given;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string name(arg), value;
        bool hasValue = false;
        // Cut at the first equals sign only, so --csv=a=b.csv names the file a=b.csv.
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = std::string(arg.substr(0, eq));
            value = std::string(arg.substr(eq + 1));
            hasValue = true;
        }
        if (name == "--help" || name == "-h") o.help = true;
        else if (name == "--check") o.run.check = true;
        else if (name == "--quiet") o.quiet = true;
        else if (name == "--trace") o.run.trace = true;
        else if (name == "--with-particles") o.run.lean = false;
        else if (name == "--setup" || valueFlags().count(name)) {
            // hasValue and not an empty value decides: --csv= has been given a value, an empty
            // one, and must not take the next word instead.
            if (!hasValue) {
                if (i + 1 >= argc) {
                    error = name + ": a value is expected";
                    return std::nullopt;
                }
                // The next word is taken as it stands, even if it begins with dashes. Moving i on
                // keeps the loop from reading it again as a flag.
                value = argv[++i];
            }
            given.emplace_back(name, value);
        } else {
            error = "unknown argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // First pass, set-up files only. Each one replaces the whole set-up, so of several the last
    // counts.
    for (const auto& [name, value] : given) {
        if (name != "--setup") continue;
        auto setup = readSetupFile(value, error);
        if (!setup) return std::nullopt;
        o.setup = *setup;
    }
    // Second pass, the other flags, written over what the file gave: with a startRank of 3 in the
    // file, --start-rank 5 leaves 5.
    for (const auto& [name, value] : given) {
        if (name == "--setup") continue;
        // find cannot miss here, because a name enters given only if it is --setup or in the
        // table. An empty answer means the value was taken; any other text becomes the error, led
        // by the flag's name.
        if (const std::string problem = valueFlags().find(name)->second(value, o); !problem.empty()) {
            error = name + ": " + problem;
            return std::nullopt;
        }
    }
    // Asked once all flags are applied, so their order does not matter: --spend may stand before
    // --campaign.
    if (const std::string problem = campaignConflict(o, given); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    // The set-up is checked last, as file and flags together have made it, and also when neither
    // was given. The prefix tells that the problem lies in the combined result and not in a single
    // flag.
    if (const std::string problem = validateSetup(o.setup); !problem.empty()) {
        error = "set-up: " + problem;
        return std::nullopt;
    }
    return o;
}

} // namespace orvo::sim
