// Many battles over worker processes. The engine's state is static (scenes, store, generator,
// clock), so two battles cannot share a process at the same time: each worker is a forked process
// that plays its runs one after another, each from freshly reset statics and the battle scene
// held in memory, and sends each record back through a pipe. A worker that dies in a run is
// replaced by a new one for the runs after it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/orvo-sim/RunRecord.h"
#include "app/orvo-sim/SimOptions.h"

namespace orvo::sim {

// The seeds first, first+1, ... (count of them), in that order in the result whatever the number
// of workers. A single run is played in this process. A run whose worker dies gives a record
// whose fault says how; `error` is set when no worker can be started or a worker sends something
// unreadable, and the records received are returned.
std::vector<RunRecord> runMany(const SimOptions& options, std::uint32_t first, std::int64_t count, int workers,
                               std::string& error);

} // namespace orvo::sim

namespace orvo::sim {

// Work split over `workers` forked processes, each playing its jobs in turn: work(job) gives the
// job's text, whole lines, and must leave the process's statics as it found them. A job whose
// worker dies gives failed(job, why), whole lines too, in its place, and a new worker takes the
// jobs after it.
// Returns every line received, in no set order.
std::vector<std::string> linesFromWorkers(const std::vector<std::int64_t>& jobs, int workers,
                                          const std::function<std::string(std::int64_t)>& work,
                                          const std::function<std::string(std::int64_t, const std::string&)>& failed,
                                          std::string& error);

} // namespace orvo::sim
