#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace orvo {

// Parses JSON that may come from outside the game into an ordered document.
//
// Nesting is checked over the raw text before the parser runs, so no depth of '[' or '{' can exhaust
// the stack of the parser or of whoever walks the result; numbers that do not fit a double and keys
// given twice in one object are refused; objects are built in time linear in their key count.
// On failure returns false and sets `error` to the problem and its place ("at byte 12: ...").
bool parseBoundedJson(std::string_view text, int maxNesting, nlohmann::ordered_json& out, std::string& error);

// The byte offset of the first '[' or '{' (outside strings) that opens level maxNesting + 1, or npos.
std::size_t firstTooDeep(std::string_view text, int maxNesting);

// A JSON number as int or float when it fits, for readers that must not convert out of range.
bool jsonToInt(const nlohmann::ordered_json& j, int& out);
bool jsonToFloat(const nlohmann::ordered_json& j, float& out);

} // namespace orvo
