#include "game/presentation/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvo {

namespace {

// Enough for the longest float in %.0f (39 digits) or %.8e form.
constexpr int kBufferSize = 64;

struct Digits {
    std::string significant;  // no sign, no point: "12345"
    int exponent = 0;         // of the first digit: 1.2345 x 10^exponent
};

// The shortest significant digits that read back as `magnitude` (positive, finite); a float
// never needs more than nine.
Digits shortestDigits(float magnitude) {
    char buffer[kBufferSize];
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(magnitude));
        if (std::strtof(buffer, nullptr) == magnitude) break;
    }
    Digits d;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.significant += *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    while (d.significant.size() > 1 && d.significant.back() == '0') d.significant.pop_back();
    return d;
}

// A fraction's digits laid out around the point: "0.0001", "12.5".
std::string fixedFraction(const Digits& d) {
    if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.significant;
    const std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
    if (d.significant.size() <= whole) return d.significant + std::string(whole - d.significant.size(), '0');
    return d.significant.substr(0, whole) + "." + d.significant.substr(whole);
}

} // namespace

std::string shortDecimal(float value) {
    if (value == 0.f) return "0";  // also for -0, which players never need to see
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0.f ? "inf" : "-inf";
    char buffer[kBufferSize];
    if (std::trunc(value) == value) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    const std::string sign = value < 0.f ? "-" : "";
    return sign + fixedFraction(shortestDigits(std::fabs(value)));
}

} // namespace orvo
