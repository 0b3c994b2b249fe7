/*
 * Works out how long the process has been running, in milliseconds. On Linux it takes the start
 * time from the process's stat line and subtracts it from the time since boot; elsewhere, or when
 * a step of that fails, it falls back to SDL's own tick count.
 */
#include "engine/platform/sdl/ProcessAge.h"

#include <SDL_timer.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/core/Debug.h"

#ifdef __linux__
#include <unistd.h>
#endif

namespace orvo {

// Sets `ticks` only on success. The search is for the last ')', so a name such as "a) b" does not
// shift the fields.
bool processStartTicks(std::string_view line, std::int64_t& ticks, std::string& problem) {
    // The command's name (field 2) is in parentheses and may hold spaces and parentheses itself.
    const auto close = line.rfind(')');
    if (close == std::string_view::npos) {
        problem = "no ')' after the command's name";
        return false;
    }
    std::size_t at = close + 1;
    // Counting starts at 3 because the ')' closes field 2.
    for (int field = 3; field <= 22; ++field) {
        while (at < line.size() && line[at] == ' ') ++at;
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (at >= line.size()) {
            problem = "the line ends before field 22 (at field " + std::to_string(field) + ")";
            return false;
        }
        if (field == 22) {
            const std::string text(line.substr(at, end - at));
            char* stop = nullptr;
            errno = 0;
            const long long value = std::strtoll(text.c_str(), &stop, 10);
            // *stop refuses trailing characters, such as "12x"; errno catches overflow.
            if (text.empty() || *stop != '\0' || errno != 0 || value < 0) {
                problem = "field 22 (the start time) is '" + text + "', not a count of clock ticks";
                return false;
            }
            ticks = value;
            return true;
        }
        at = end;
    }
    return false;
}

std::int64_t processAgeMs() {
#ifdef __linux__
    const char* file = "/proc/self/stat";
    std::ifstream in(file);
    std::string line, problem;
    std::int64_t ticks = 0;
    // Both times count from boot. With 100 ticks a second, a start at 250 ticks is 2500 ms, so at
    // 4000 ms since boot the age is 1500.
    timespec now{};
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!std::getline(in, line)) problem = "it cannot be read";
    else if (processStartTicks(line, ticks, problem) && perSecond > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return (static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000) - ticks * 1000 / perSecond;
    if (!problem.empty()) Debug::logWarning(std::string(file) + ": " + problem + "; counting from SDL's start");
#endif
    return static_cast<std::int64_t>(SDL_GetTicks64());
}

} // namespace orvo
