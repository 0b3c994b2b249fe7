#pragma once
#include <string>
#include <variant>

namespace orvo {

// An event argument: nothing, a flag, a number or a text.
using Value = std::variant<std::monostate, bool, int, float, std::string>;

} // namespace orvo
