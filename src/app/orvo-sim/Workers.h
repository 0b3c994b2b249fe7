// Many battles over worker processes. The engine's state is static (scenes, store, generator,
// clock), so two battles cannot share a process at the same time: each worker is a forked process
// that loads the battle once and, for each of its seeds, forks a copy that plays the run and sends
// its record back through a pipe.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/orvo-sim/RunRecord.h"
#include "app/orvo-sim/SimOptions.h"

namespace orvo::sim {

// The seeds first, first+1, ... (count of them), in that order in the result whatever the number
// of workers. A single run is played in this process. On a worker that dies or sends
// something unreadable returns the records received and sets `error`.
std::vector<RunRecord> runMany(const SimOptions& options, std::uint32_t first, std::int64_t count, int workers,
                               std::string& error);

} // namespace orvo::sim

namespace orvo::sim {

// Work split over `workers` forked processes, each job in a forked copy of its worker so that one
// job leaves nothing behind for the next. work(job) gives the job's text, whole lines; a copy
// that dies gives failed(job, why) in its place. Returns every line received, in no set order.
std::vector<std::string> linesFromWorkers(const std::vector<std::int64_t>& jobs, int workers,
                                          const std::function<std::string(std::int64_t)>& work,
                                          const std::function<std::string(std::int64_t, const std::string&)>& failed,
                                          std::string& error);

} // namespace orvo::sim
