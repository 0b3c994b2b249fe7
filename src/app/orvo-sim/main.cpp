// orvo-sim: whole battles of the real battle scene, headless and undrawn, many at a time.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "app/orvo-sim/Campaign.h"
#include "app/orvo-sim/CampaignMerge.h"
#include "app/orvo-sim/CampaignPlots.h"
#include "app/orvo-sim/Plots.h"
#include "app/orvo-sim/Report.h"
#include "app/orvo-sim/SimOptions.h"
#include "app/orvo-sim/Tuning.h"
#include "app/orvo-sim/Workers.h"
#include "game/GameComponents.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

// Fault lines printed per run of the program; further faults are still counted and still fail it.
constexpr std::size_t kFaultsShown = 20;

// Processor seconds of this process and of every worker and run it has waited for.
double cpuSeconds() {
    // Children count only once they have been waited for, so take the second reading after the
    // workers are reaped. The total runs from the start of the process; callers subtract an
    // earlier reading.
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        // Whole seconds and microseconds are summed apart: 2 s and 350000 us give 2.35.
        total += static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                 static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// One header line, then a row of each record; a file that cannot be written is named.
template <class Record, class RowOf>
bool writeCsv(const std::string& file, const std::string& header, const std::vector<Record>& records, RowOf rowOf) {
    // Binary mode keeps '\n' as one byte on any platform.
    std::ofstream out(file, std::ios::binary);
    out << header << '\n';
    for (const Record& r : records) out << rowOf(r) << '\n';
    // Closing flushes what is still buffered, so a write that fails only then shows in the test
    // below. A file that never opened is caught there too, as writes to a failed stream do
    // nothing.
    out.close();
    if (out.fail()) {
        std::fprintf(stderr, "orvo-sim: %s: cannot be written\n", file.c_str());
        return false;
    }
    return true;
}

// The report, pictures and CSV of a campaign run or of merged shards.
int reportCampaigns(const std::vector<CampaignBattle>& battles, const std::string& csvFile,
                    const std::string& plotFolder, bool quiet) {
    // A problem sets the status to 1 but does not stop the rest: the remaining outputs are still
    // written from the battles at hand.
    int status = 0;
    std::size_t faults = 0;
    // The && makes the counter rise only for battles with a fault. With 25 of them, 20 are printed
    // and `faults` ends at 25.
    for (const CampaignBattle& b : battles)
        if (!b.fault.empty() && faults++ < kFaultsShown)
            std::fprintf(stderr, "orvo-sim: campaign %lld battle %d: %s\n", static_cast<long long>(b.campaign), b.battle,
                         b.fault.c_str());
    if (faults > 0) status = 1;
    std::string error;
    if (!plotFolder.empty() && !writeCampaignPlots(battles, plotFolder, error)) {
        std::fprintf(stderr, "orvo-sim: %s\n", error.c_str());
        status = 1;
    }
    if (!csvFile.empty() && !writeCsv(csvFile, campaignCsvHeader(), battles, campaignCsvRow)) status = 1;
    if (!quiet) std::fputs(campaignTable(summarizeCampaigns(battles)).c_str(), stdout);
    return status;
}

// An error from the run does not end this: the battles that came back are still reported, with
// status 1. The speed line scales processor time by battles received: 12 s over 400 battles, 100
// to a campaign, gives 30.0 ms per battle and 3.000 s per campaign.
int runCampaignMode(const SimOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const double cpuBefore = cpuSeconds();
    std::string error;
    const std::vector<CampaignBattle> battles = runCampaigns(options, error);
    // Both clocks are read before the report, so drawing and writing files do not count towards
    // the speed.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpu = cpuSeconds() - cpuBefore;
    int status = 0;
    if (!error.empty()) {
        std::fprintf(stderr, "orvo-sim: %s\n", error.c_str());
        status = 1;
    }
    // max keeps a failure already noted when the report itself goes well.
    status = std::max(status, reportCampaigns(battles, options.csvFile, options.plotFolder, options.quiet));
    // On standard error, so that standard output is the same for the same seed whatever --threads.
    std::fprintf(stderr, "speed: %zu battles in %.2f s on %d worker%s, %.2f processor seconds: %.1f ms per battle, "
                         "%.3f processor seconds per %d-battle campaign\n",
                 battles.size(), wall, options.threads, options.threads == 1 ? "" : "s", cpu,
                 battles.empty() ? 0.0 : 1000.0 * cpu / static_cast<double>(battles.size()),
                 battles.empty() ? 0.0 : cpu * options.campaign.battles / static_cast<double>(battles.size()),
                 options.campaign.battles);
    return status;
}

// Takes its own small set of flags, without parseSimOptions. Refused arguments or shards give 2;
// after that the status is that of the report, as for a campaign just run.
int runMerge(int argc, char** argv) {
    std::vector<std::string> files;
    std::string csvFile, plotFolder;
    bool quiet = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value after the flag is taken as it is, even if it begins with dashes. A flag at the
        // very end has no value, fails this test and is refused below as unknown.
        if ((arg == "--csv" || arg == "--plot") && i + 1 < argc) (arg == "--csv" ? csvFile : plotFolder) = argv[++i];
        else if (arg == "--quiet") quiet = true;
        else if (arg.starts_with("--")) {
            std::fprintf(stderr, "orvo-sim merge: unknown argument '%s'\nTry 'orvo-sim --help'.\n", arg.c_str());
            return 2;
        } else files.push_back(arg);
    }
    if (files.empty()) {
        std::fprintf(stderr, "orvo-sim merge: CSV files of a campaign run's shards are expected\n");
        return 2;
    }
    std::string error;
    const auto battles = mergeCampaignFiles(files, error);
    if (!battles) {
        std::fprintf(stderr, "orvo-sim merge: %s\n", error.c_str());
        return 2;
    }
    return reportCampaigns(*battles, csvFile, plotFolder, quiet);
}

} // namespace

// Status 2 means refused arguments or input, 1 a run, check or output that failed, 0 success.
int main(int argc, char** argv) {
    registerGameComponents();
    // Looked for before parsing, because merge has flags of its own and plays no battles.
    if (argc >= 2 && std::string_view(argv[1]) == "merge") return runMerge(argc, argv);
    std::string error;
    const auto parsed = parseSimOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "orvo-sim: %s\nTry 'orvo-sim --help'.\n", error.c_str());
        return 2;
    }
    const SimOptions& options = *parsed;
    if (options.help) {
        std::fputs(simUsage(), stdout);
        return 0;
    }

    // Has to come before either mode starts, so that forked workers inherit the tuned numbers. An
    // empty result means carry on; a comparison or a refused file ends the program here.
    if (const auto done = applyTuningFlags(options)) return *done;
    if (options.campaign.battles > 0) return runCampaignMode(options);

    const auto started = std::chrono::steady_clock::now();
    const double cpuBefore = cpuSeconds();
    const std::vector<RunRecord> runs = runMany(options, options.seed, options.runs, options.threads, error);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpu = cpuSeconds() - cpuBefore;
    int status = 0;
    // Printed at once, because `error` is used again for the pictures below. The records received
    // are still reported.
    if (!error.empty()) {
        std::fprintf(stderr, "orvo-sim: %s\n", error.c_str());
        status = 1;
    }

    // Counts past the print limit, as the campaign report does, so the status reflects faults that
    // were not shown.
    std::size_t faults = 0;
    for (const RunRecord& r : runs)
        if (!r.fault.empty() && faults++ < kFaultsShown) std::fprintf(stderr, "orvo-sim: check failed: %s\n", r.fault.c_str());
    if (faults > 0) status = 1;

    if (!options.plotFolder.empty() && !writePlots(runs, options.setup, options.plotFolder, error)) {
        std::fprintf(stderr, "orvo-sim: %s\n", error.c_str());
        status = 1;
    }
    // After the pictures, so that the CSV may go into their folder.
    if (!options.csvFile.empty() && !writeCsv(options.csvFile, csvHeader(), runs, csvRow)) status = 1;
    if (!options.quiet) std::fputs(summaryTable(runs, options.setup, options.policy).c_str(), stdout);
    // Game time is summed over all runs, so with several workers the speed against the wall clock
    // can exceed the speed per processor second: 36000 game seconds in 20 s on 80 processor
    // seconds is 1800 x and 450 x.
    double gameSeconds = 0;
    for (const RunRecord& r : runs) gameSeconds += r.gameSeconds;
    std::printf("speed: %zu runs, %.0f game seconds in %.2f s on %d worker%s: %.0f x real time (%.0f x per processor "
                "second, %.2f processor seconds)\n",
                runs.size(), gameSeconds, wall, options.threads, options.threads == 1 ? "" : "s",
                wall > 0 ? gameSeconds / wall : 0.0, cpu > 0 ? gameSeconds / cpu : 0.0, cpu);
    return status;
}
