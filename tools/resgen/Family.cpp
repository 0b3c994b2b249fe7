/*
 * Expands one family definition into a list of items, each with a resource name, a template path
 * and its variables as text. The variables are layered in turn: position values, the shared vars,
 * one option per axis, then the item's own overrides, and a later layer replaces an earlier value
 * of the same name. The choices depend on the definition, its key and the item's position, so the
 * same input gives the same family again.
 */
#include "Family.h"

#include <cstdint>

#include "Expr.h"
#include "Files.h"

namespace orvo::resgen {

using nlohmann::json;

// Numbers are rounded to three decimals by formatNumber; null, lists and objects are refused.
std::string scalarText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_number()) return formatNumber(value.get<double>());
    throw Error("expected a text, number or true/false, got " + value.dump());
}

std::string familyName(const std::string& pattern, int index0) {
    std::string out;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        std::size_t b = pattern.find('{', pos);
        if (b == std::string::npos) break;
        std::size_t e = pattern.find('}', b);
        if (e == std::string::npos) throw Error("name pattern '" + pattern + "' has an open '{'");
        out.append(pattern, pos, b - pos);
        std::string field = pattern.substr(b + 1, e - b - 1);
        std::string width;
        if (auto colon = field.find(':'); colon != std::string::npos) {
            width = field.substr(colon + 1);
            field = field.substr(0, colon);
        }
        int value;
        if (field == "i") value = index0 + 1;
        else if (field == "i0") value = index0;
        else throw Error("name pattern '" + pattern + "': unknown field {" + field + "}");
        std::string digits = std::to_string(value);
        // The width is a minimum: "{i0:02}" at index 4 gives "04", while 120 stays "120".
        std::size_t pad = width.empty() ? 0 : static_cast<std::size_t>(std::stoi(width));
        if (digits.size() < pad) digits.insert(0, pad - digits.size(), '0');
        out += digits;
        pos = e + 1;
    }
    out.append(pattern, pos);
    return out;
}

namespace {

// Scrambles the bits with wrapping unsigned arithmetic. The constants feed every "hash" pick, so a
// change here redraws existing families.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

std::uint32_t hashText(const std::string& s) {
    std::uint32_t h = 2166136261U;
    for (unsigned char c : s) h = (h ^ c) * 16777619U;
    return h;
}

void mergeInto(Vars& vars, const json& object, const std::string& where) {
    if (!object.is_object()) throw Error(where + ": expected an object of variables");
    for (const auto& [k, v] : object.items()) vars[k] = scalarText(v);
}

std::size_t pickOption(const json& axis, const std::string& key, std::size_t axisIndex, int k, int n) {
    const std::size_t count = axis.at("options").size();
    if (count == 0) throw Error(key + ": an axis without options");
    const std::string pick = axis.value("pick", "cycle");
    if (pick == "cycle") {
        long stride = axis.value("stride", 1L);
        long offset = axis.value("offset", 0L);
        // Stride 3, offset 1 and four options give 1, 0, 3, 2 for the first four items.
        long idx = (static_cast<long>(k) * stride + offset) % static_cast<long>(count);
        // % keeps a negative sign, so -1 with four options is brought round to 3.
        return static_cast<std::size_t>(idx < 0 ? idx + static_cast<long>(count) : idx);
    }
    // Splits the family into runs in option order: 10 items over 3 options give k 0-3, 4-6 and
    // 7-9. k < n keeps the result below count.
    if (pick == "tier") return static_cast<std::size_t>(k) * count / static_cast<std::size_t>(n);
    if (pick == "hash") {
        // n plays no part, so lengthening a family keeps its earlier picks; renaming it, moving
        // the axis or changing the number of options can alter them.
        std::uint32_t h = mix(hashText(key) ^ mix(static_cast<std::uint32_t>(axisIndex * 7919 + 1)) ^
                              mix(static_cast<std::uint32_t>(k + 1) * 2654435761U));
        return h % count;
    }
    if (pick == "order") {
        const json& order = axis.at("order");
        if (!order.is_array() || order.empty()) throw Error(key + ": \"order\" must be a non-empty list of option indexes");
        // A short list repeats: [2, 0] gives 2, 0, 2.
        const json& entry = order.at(static_cast<std::size_t>(k) % order.size());
        // Tested before get, which would convert a negative or fractional number instead of
        // refusing it.
        if (!entry.is_number_unsigned()) throw Error(key + ": \"order\" holds " + entry.dump() + ", not an option index");
        const std::size_t idx = entry.get<std::size_t>();
        if (idx >= count) throw Error(key + ": order refers to option " + std::to_string(idx));
        return idx;
    }
    throw Error(key + ": unknown pick '" + pick + "'");
}

} // namespace

std::vector<FamilyItem> expandFamily(const std::string& key, const json& definition) {
    std::vector<std::string> names;
    if (definition.contains("names")) {
        // With explicit names count is not read, and the key serves for hash picks and messages.
        for (const auto& n : definition.at("names")) names.push_back(n.get<std::string>());
    } else {
        int count = definition.at("count").get<int>();
        for (int k = 0; k < count; ++k) names.push_back(familyName(key, k));
    }
    const int n = static_cast<int>(names.size());
    std::vector<FamilyItem> items;
    for (int k = 0; k < n; ++k) {
        FamilyItem item;
        item.name = names[static_cast<std::size_t>(k)];
        item.templatePath = definition.at("template").get<std::string>();
        Vars& vars = item.vars;
        vars["i"] = std::to_string(k + 1);
        vars["i0"] = std::to_string(k);
        vars["n"] = std::to_string(n);
        // Five items get 0, 0.25, 0.5, 0.75, 1. A single item gets 0, which avoids dividing by
        // zero.
        vars["t"] = formatNumber(n > 1 ? static_cast<double>(k) / (n - 1) : 0.0);
        if (definition.contains("vars")) mergeInto(vars, definition.at("vars"), key);
        if (definition.contains("axes")) {
            const json& axes = definition.at("axes");
            for (std::size_t a = 0; a < axes.size(); ++a) {
                std::size_t option = pickOption(axes[a], key, a, k, n);
                mergeInto(vars, axes[a].at("options")[option], key);
            }
        }
        if (definition.contains("items")) {
            std::string id = std::to_string(k + 1);
            if (definition.at("items").contains(id)) mergeInto(vars, definition.at("items").at(id), key);
        }
        // vars refers into item, so it must not be used after this move.
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace orvo::resgen
