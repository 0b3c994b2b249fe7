// Headless input scripts: commands in frame order or an error naming the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/headless/HeadlessRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = orvo::parseInputScript(text, error);
    if (!error.empty() && (!script.empty() || error.rfind("line ", 0) != 0)) __builtin_trap();
    for (std::size_t i = 1; i < script.size(); ++i)
        if (script[i].frame < script[i - 1].frame) __builtin_trap();
    return 0;
}
