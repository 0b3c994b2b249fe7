// Headless input scripts: commands in frame order or an error naming the line.
#include "FuzzTargets.h"

#include "engine/platform/headless/HeadlessRunner.h"

namespace orvo::fuzz {

std::string inputScript(std::string_view bytes) {
    std::string error;
    const auto script = parseInputScript(std::string(bytes), error);
    if (!error.empty() && !script.empty()) return "an error and commands at once: " + error;
    if (!error.empty() && !startsWith(error, "line ")) return "the error does not name the line: " + error;
    for (std::size_t i = 1; i < script.size(); ++i)
        if (script[i].frame < script[i - 1].frame) return "commands out of frame order";
    return {};
}

} // namespace orvo::fuzz
