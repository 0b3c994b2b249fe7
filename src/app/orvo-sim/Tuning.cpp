/*
 * Reads a file of changed balance numbers into a full table, then either leaves that table in
 * force for the rest of the program or runs the same work under the shipped and the tuned numbers
 * and lays the results side by side. applyTuningFlags is the way in: it picks the file, has it
 * read, and hands the table to Balance or to compareTuning. A comparison goes through runs, a
 * summary per boss and right-aligned text rows. Missing figures travel as empty optionals and
 * print as "-". The numbers in force are process-wide state, so they must be set before workers
 * are forked.
 */
#include "app/orvo-sim/Tuning.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "app/orvo-sim/Campaign.h"
#include "app/orvo-sim/Report.h"
#include "app/orvo-sim/Workers.h"
#include "game/balance/Balance.h"
#include "game/balance/BalanceReader.h"

namespace orvo::sim {
namespace {

// snprintf cuts at the buffer, so at most 63 characters come back.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A negative number brings its own minus, so only a value above zero needs a sign: 3 gives "+3",
// -3 gives "-3", 0 gives "0".
std::string signedFixed(double v, int decimals) { return (v > 0 ? "+" : "") + fixed(v, decimals); }

std::string cell(const std::optional<double>& v, int decimals) { return v ? fixed(*v, decimals) : "-"; }

// Subtracts the unrounded figures, so the result can differ in the last digit from the printed
// cells: 1.04 and 1.16 show as 1.0 and 1.2, their change as +0.1. With either side missing there
// is no change to show, and it must not pass for a change from zero.
std::string change(const std::optional<double>& before, const std::optional<double>& after, int decimals) {
    if (!before || !after) return "-";
    return signedFixed(*after - *before, decimals);
}

std::optional<double> asDouble(const std::optional<std::int32_t>& v) {
    return v ? std::optional<double>(*v) : std::nullopt;
}

// Right-aligns each text in its width, which counts the gap before the column: "12" in width 10
// gets 8 spaces. The widths must add up to the column ends in the callers' heading lines, so
// change both together.
std::string row(const std::vector<std::pair<std::string, int>>& cells) {
    std::string line;
    for (const auto& [text, width] : cells) {
        // The size is made an int before the subtraction; unsigned, a text wider than its column
        // would wrap to a huge pad. Such a text is kept whole and pushes the rest of the row
        // right.
        const auto pad = static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size())));
        line += std::string(pad, ' ') + text;
    }
    return line + "\n";
}

std::string campaignComparison(const CampaignReport& before, const CampaignReport& after) {
    std::string out = "boss   felled by campaigns         median battle first felled\n"
                      "       shipped    tuned  change    shipped    tuned  change\n";
    auto line = [&](const std::string& name, const FirstFelled& b, const FirstFelled& a) {
        out += row({{name, 4},
                    {std::to_string(b.campaigns), 10},
                    {std::to_string(a.campaigns), 9},
                    {signedFixed(static_cast<double>(a.campaigns - b.campaigns), 0), 8},
                    {cell(asDouble(b.median), 0), 11},
                    {cell(asDouble(a.median), 0), 9},
                    {change(asDouble(b.median), asDouble(a.median), 0), 8}});
    };
    // Bosses are counted from 0 in the reports and from 1 in the table.
    for (int boss = 0; boss < kBosses; ++boss)
        line(std::to_string(boss + 1), before.bosses[static_cast<std::size_t>(boss)],
             after.bosses[static_cast<std::size_t>(boss)]);
    line("win", before.firstWin, after.firstWin);
    out += "wins: " + std::to_string(before.wins) + " shipped, " + std::to_string(after.wins) + " tuned\n";
    return out;
}

// Takes its own copy, so sorting leaves the caller's order alone. An even count gives the mean of
// the middle pair: 10, 12, 15, 30 gives 13.5.
std::optional<double> median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct BossFigures {
    std::int64_t fought = 0, felled = 0;
    std::optional<double> medianSeconds;
};

// The median covers only the runs that felled the boss, so the shipped and tuned medians may rest
// on different numbers of runs. `boss` counts from 0.
BossFigures bossFigures(const std::vector<RunRecord>& runs, int boss) {
    BossFigures f;
    std::vector<double> seconds;
    for (const RunRecord& r : runs) {
        const auto i = static_cast<std::size_t>(boss);
        if (r.secondsFought[i]) ++f.fought;
        if (r.secondsToKill[i]) {
            ++f.felled;
            seconds.push_back(*r.secondsToKill[i]);
        }
    }
    f.medianSeconds = median(std::move(seconds));
    return f;
}

// 3 felled of 8 fought gives 37.5. A boss nobody reached has no share, which also avoids dividing
// by zero.
std::optional<double> share(const BossFigures& f) {
    return f.fought ? std::optional<double>(100.0 * static_cast<double>(f.felled) / static_cast<double>(f.fought))
                    : std::nullopt;
}

std::string battleComparison(const std::vector<RunRecord>& before, const std::vector<RunRecord>& after) {
    std::string out = "boss   fought            felled of fought (%)        median seconds to kill\n"
                      "       shipped  tuned    shipped   tuned  change    shipped   tuned  change\n";
    for (int boss = 0; boss < kBosses; ++boss) {
        const BossFigures b = bossFigures(before, boss), a = bossFigures(after, boss);
        // The change in share is in percentage points: 37.5 to 50.0 shows +12.5.
        out += row({{std::to_string(boss + 1), 4},
                    {std::to_string(b.fought), 10},
                    {std::to_string(a.fought), 7},
                    {cell(share(b), 1), 11},
                    {cell(share(a), 1), 8},
                    {change(share(b), share(a), 1), 8},
                    {cell(b.medianSeconds, 1), 11},
                    {cell(a.medianSeconds, 1), 8},
                    {change(b.medianSeconds, a.medianSeconds, 1), 8}});
    }
    auto wins = [](const std::vector<RunRecord>& runs) {
        return std::count_if(runs.begin(), runs.end(), [](const RunRecord& r) { return r.outcome == Outcome::won; });
    };
    out += "wins: " + std::to_string(wins(before)) + " shipped, " + std::to_string(wins(after)) + " tuned\n";
    return out;
}

} // namespace

std::shared_ptr<const BalanceTable> readTuningFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": " + (ec ? "cannot be read (" + ec.message() + ")" : std::string("is not a file"));
        return nullptr;
    }
    // The size is checked before anything is read, so an oversized file never gets into memory.
    // Exactly 262144 bytes still pass.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot be read (" + ec.message() + ")";
        return nullptr;
    }
    if (size > kMaxTuningFileBytes) {
        error = file.string() + ": " + std::to_string(size) + " bytes, more than a tuning file may hold (256 KiB)";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A stream that failed to open has its fail bit set without end of file, and stops here
    // instead of being parsed as empty text.
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    // The changes go onto a fresh table that starts from the shipped numbers. If the reader
    // refuses the file, this table is dropped, however far the overlay got.
    auto table = std::make_shared<BalanceTable>(Balance::shipped());
    if (!BalanceReader::overlay(text, file.string(), *table, error)) return nullptr;
    return table;
}

// `error` must come in empty: it is tested after the shipped half, and leftover text would end the
// comparison there. Both halves use the same options and seed, so the balance table is what
// differs between them.
std::string compareTuning(const SimOptions& options, const std::shared_ptr<const BalanceTable>& tuned,
                          const std::string& tuningName, std::string& error) {
    const bool campaigns = options.campaign.battles > 0;
    std::string out = "compare: the shipped numbers and " + tuningName + ", ";
    out += campaigns ? std::to_string(options.campaign.campaigns) + " campaigns of " +
                           std::to_string(options.campaign.battles) + " battles"
                     : std::to_string(options.runs) + " battles";
    out += " from seed " + std::to_string(options.seed) + ", policy " + options.policy + "\n\n";
    if (campaigns) {
        CampaignReport before, after;
        {
            const BalanceInForce shipped(nullptr);
            before = summarizeCampaigns(runCampaigns(options, error));
        }
        // Stops before the tuned half can overwrite the reason. The caller gets the heading
        // without a table.
        if (!error.empty()) return out;
        {
            const BalanceInForce inForce(tuned);
            after = summarizeCampaigns(runCampaigns(options, error));
        }
        return out + campaignComparison(before, after);
    }
    std::vector<RunRecord> before, after;
    {
        // The guard has to stand before runMany forks: workers start with a copy of this process's
        // memory, and a table set afterwards would not reach them. A null table stands for the
        // shipped numbers.
        const BalanceInForce shipped(nullptr);
        before = runMany(options, options.seed, options.runs, options.threads, error);
    }
    if (!error.empty()) return out;
    {
        const BalanceInForce inForce(tuned);
        after = runMany(options, options.seed, options.runs, options.threads, error);
    }
    return out + battleComparison(before, after);
}

std::optional<int> applyTuningFlags(const SimOptions& options) {
    if (options.tuningFile.empty() && options.compareFile.empty()) return std::nullopt;
    if (!options.tuningFile.empty() && !options.compareFile.empty()) {
        std::fprintf(stderr, "orvo-sim: --tuning and --compare: one at a time (--compare runs both)\nTry 'orvo-sim --help'.\n");
        return 2;
    }
    // Exactly one of the names is set by now.
    const std::string& file = options.tuningFile.empty() ? options.compareFile : options.tuningFile;
    std::string error;
    const auto tuned = readTuningFile(file, error);
    if (!tuned) {
        std::fprintf(stderr, "orvo-sim: %s\n", error.c_str());
        return 2;
    }
    if (!options.tuningFile.empty()) {
        // No scope guard here: the table has to stay in force after this returns, for the runs
        // main starts next.
        Balance::use(tuned);
        return std::nullopt;
    }
    const std::string table = compareTuning(options, tuned, file, error);
    // Printed before the error is looked at, so a failed comparison still shows what it has, then
    // ends with status 1.
    std::fputs(table.c_str(), stdout);
    if (!error.empty()) {
        std::fprintf(stderr, "orvo-sim: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace orvo::sim
