#include "game/presentation/NumberText.h"

#include <charconv>

namespace orvo {

std::string shortDecimal(float value) {
    if (value == 0.f) return "0";  // also for -0, which players never need to see
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace orvo
