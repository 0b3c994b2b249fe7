#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvo::resgen {

using Vars = std::map<std::string, std::string>;

// One generated picture of a family: its resource name and the variables its template sees.
struct FamilyItem {
    std::string name;
    std::string templatePath; // relative to the art folder
    Vars vars;
};

// A family is a template drawn many times with different choices:
//   "template": "templates/sword.svg",
//   "count": 15 (names from the key, e.g. "equipment/Sword_{i}") or "names": [...],
//   "vars": constants, "axes": [{"pick": "cycle"|"tier"|"hash"|"order", "options": [{...}, ...]}],
//   "items": {"3": {...}} overrides for one item (1-based).
// Each item sees i (1-based), i0 (0-based), n (count) and t (0 for the first item, 1 for the last).
std::vector<FamilyItem> expandFamily(const std::string& key, const nlohmann::json& definition);

// "equipment/Sword_{i}" with i = 3 -> "equipment/Sword_3"; "{i0:02}" pads the 0-based index.
std::string familyName(const std::string& pattern, int index0);

// JSON scalars as template text: true -> "1", 2.5 -> "2.5".
std::string scalarText(const nlohmann::json& value);

} // namespace orvo::resgen
