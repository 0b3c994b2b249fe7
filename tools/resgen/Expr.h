#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::resgen {

// Arithmetic for templates: numbers, variables, + - * / %, parentheses and
// sin/cos (degrees, as SVG angles are), min, max, abs, floor, round, sqrt, pi.
using NumberLookup = std::function<std::optional<double>(std::string_view)>;
double evaluate(std::string_view expression, const NumberLookup& lookup);

// Shortest decimal that SVG and humans read well: "12", "12.5", "0.333".
std::string formatNumber(double value);

} // namespace orvo::resgen
