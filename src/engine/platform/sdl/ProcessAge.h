#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo {

// Milliseconds since the process was started by the system (its loading of libraries included),
// for the log's "first frame drawn after N ms". Where the system does not say (the browser), since
// SDL started.
std::int64_t processAgeMs();

// The start time in /proc/<pid>/stat's format: clock ticks since boot, field 22 of the line.
// False, with the field and what was found in `problem`, when the line does not hold one.
bool processStartTicks(std::string_view statLine, std::int64_t& ticks, std::string& problem);

} // namespace orvo
