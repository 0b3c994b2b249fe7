// Recorded runs for --replay: a recording that writes back to itself, or an error naming the file
// and the line.
#include "FuzzTargets.h"

#include "engine/core/InputRecording.h"

namespace orvo::fuzz {

std::string replay(std::string_view bytes) {
    const std::string file = "fuzz.orvorec";
    std::string error;
    const auto recording = parseInputRecording(bytes, file, error);
    if (!recording) return startsWith(error, file + ": line ") ? std::string() : "the error names no file and line: " + error;
    for (std::size_t i = 1; i < recording->inputs.size(); ++i)
        if (recording->inputs[i].frame < recording->inputs[i - 1].frame) return "inputs out of frame order";
    // A replay of a replay must be the same run: what is read writes back to the same recording.
    const std::string written = formatInputRecording(*recording);
    const auto again = parseInputRecording(written, file, error);
    if (!again) return "a written recording is refused: " + error;
    if (!(*again == *recording)) return "a written recording reads back differently";
    return {};
}

} // namespace orvo::fuzz
