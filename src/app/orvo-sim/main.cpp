// orvo-sim: whole battles of the real battle scene, headless and undrawn, many at a time.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/orvo-sim/Plots.h"
#include "app/orvo-sim/Report.h"
#include "app/orvo-sim/SimOptions.h"
#include "app/orvo-sim/Workers.h"
#include "game/GameComponents.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

// Limits the lines printed, not the faults counted.
constexpr std::size_t kFaultsShown = 20;

// Processor seconds of this process and of every worker and run it has waited for.
double cpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        // User and system time together, with the microseconds brought to seconds: 2 s and 500000
        // us add 2.5.
        total += static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                 static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

bool writeCsv(const std::string& file, const std::vector<RunRecord>& runs) {
    std::ofstream out(file, std::ios::binary);
    out << csvHeader() << '\n';
    for (const RunRecord& r : runs) out << csvRow(r) << '\n';
    // Closing writes out what is still buffered, so a full disk shows in the test below, as does a
    // file that never opened.
    out.close();
    if (out.fail()) {
        std::fprintf(stderr, "orvo-sim: %s: cannot be written\n", file.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Done before runMany forks, so the workers inherit the registrations.
    registerGameComponents();
    std::string error;
    const auto parsed = parseSimOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "orvo-sim: %s\nTry 'orvo-sim --help'.\n", error.c_str());
        // Status 2 is a refused command line; 1 is kept for runs or output files that failed.
        return 2;
    }
    const SimOptions& options = *parsed;
    if (options.help) {
        std::fputs(simUsage(), stdout);
        return 0;
    }

    const auto started = std::chrono::steady_clock::now();
    // Child time counts only once a child has been waited for. runMany reaps its workers before it
    // returns, so the difference covers the whole batch.
    const double cpuBefore = cpuSeconds();
    const std::vector<RunRecord> runs = runMany(options, options.seed, options.runs, options.threads, error);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpu = cpuSeconds() - cpuBefore;
    int status = 0;
    // An error does not end the program: the records that did arrive are still reported, plotted
    // and written.
    if (!error.empty()) {
        std::fprintf(stderr, "orvo-sim: %s\n", error.c_str());
        status = 1;
    }

    std::size_t faults = 0;
    // The counter goes up for each faulty run, also past the limit, because the comparison comes
    // after the test for a fault.
    for (const RunRecord& r : runs)
        if (!r.fault.empty() && faults++ < kFaultsShown) std::fprintf(stderr, "orvo-sim: check failed: %s\n", r.fault.c_str());
    if (faults > 0) status = 1;

    if (!options.plotFolder.empty() && !writePlots(runs, options.setup, options.plotFolder, error)) {
        std::fprintf(stderr, "orvo-sim: %s\n", error.c_str());
        status = 1;
    }
    // After the pictures, so that the CSV may go into their folder.
    if (!options.csvFile.empty() && !writeCsv(options.csvFile, runs)) status = 1;
    if (!options.quiet) std::fputs(summaryTable(runs, options.setup, options.policy).c_str(), stdout);
    double gameSeconds = 0;
    for (const RunRecord& r : runs) gameSeconds += r.gameSeconds;
    // For 6000 game seconds in 2 s of wall time and 12 processor seconds, this prints 3000 x real
    // time and 500 x per processor second. A time of zero prints 0 instead of dividing by it.
    std::printf("speed: %zu runs, %.0f game seconds in %.2f s on %d worker%s: %.0f x real time (%.0f x per processor "
                "second, %.2f processor seconds)\n",
                runs.size(), gameSeconds, wall, options.threads, options.threads == 1 ? "" : "s",
                wall > 0 ? gameSeconds / wall : 0.0, cpu > 0 ? gameSeconds / cpu : 0.0, cpu);
    return status;
}
