// Tunings: a small JSON of changed balance numbers laid over the shipped ones, so a designer tries
// a change without building; and the same runs with and without it, side by side per boss.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/orvo-sim/SimOptions.h"
#include "game/balance/BalanceTable.h"

namespace orvo::sim {

inline constexpr std::uintmax_t kMaxTuningFileBytes = 256 * 1024;

// The shipped numbers with the file's changes; nothing (and `error` naming the file and the
// place) for a file that cannot be read or holds anything the balance reader refuses.
std::shared_ptr<const BalanceTable> readTuningFile(const std::filesystem::path& file, std::string& error);

// Runs the options' campaigns (or battles, without --campaign) once with the shipped numbers
// and once with `tuned`, from the same seeds, and returns the table of differences per boss.
// On a failed run sets `error`.
std::string compareTuning(const SimOptions& options, const std::shared_ptr<const BalanceTable>& tuned,
                          const std::string& tuningName, std::string& error);

// --tuning puts the file's numbers in force for the run; --compare runs the comparison and prints
// it. Returns the exit status when the program is done (2 for a refused file, 1 for a failed run,
// 0 after a comparison), nothing when the run goes on.
std::optional<int> applyTuningFlags(const SimOptions& options);

} // namespace orvo::sim
