/*
 * Turns the set of owned equipment into a JSON array text and back. Reading tries a JSON parse
 * first and, when that gives no array, scans the raw text for quoted runs. Both routes hand their
 * candidates to one filter, which either adds the item to the set or records the entry as dropped
 * and marks the reading damaged. The set pairs a vector, which keeps insertion order, with a
 * bitset that answers membership, and insertion must update both together.
 */
#include "game/persistence/JsonDatasConverter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace orvo {
namespace {

constexpr std::size_t kLoggedTextLength = 60;
constexpr std::size_t kLoggedDropLines = 20;

// A text of 60 bytes is logged whole, while one of 61 shows its first 60 followed by three dots.
std::string shortened(std::string_view text) {
    if (text.size() <= kLoggedTextLength) return std::string(text);
    return std::string(text.substr(0, kLoggedTextLength)) + "...";
}

// A text can name a known identity that is not equipment, so a successful lookup alone does not
// make it an owned item.
std::optional<EquipmentsID> ownedItem(std::string_view textId) {
    const auto id = fromTextId(textId);
    if (id && isEquipmentItem(*id)) return id;
    return std::nullopt;
}

void take(InventoryTextReading& reading, std::string_view entry) {
    if (const auto id = ownedItem(entry)) {
        reading.items.insert(*id);  // a repeated id loses nothing
        return;
    }
    reading.dropped.emplace_back(entry);
    reading.damaged = true;
}

// Every double-quoted run of the text, escapes left as written. Used on text that is no JSON
// array: a cut-off or hand-edited inventory still names its items between quotes.
std::vector<std::string_view> quotedRuns(std::string_view text) {
    std::vector<std::string_view> runs;
    std::size_t i = 0;
    while ((i = text.find('"', i)) != std::string_view::npos) {
        // A backslash skips the character after it, so an escaped quote does not end the run. That
        // step can land one past the end, hence the >= below. In ["a","b the first run is a, then
        // the quote at index 5 finds no partner and the rest, b, is taken.
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size()) {
            runs.push_back(text.substr(i + 1));  // a cut-off last entry is still looked at
            break;
        }
        runs.push_back(text.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return runs;
}

void readArray(InventoryTextReading& reading, const nlohmann::json& array) {
    for (const auto& entry : array) {
        // The text built for a non-string entry lives until take returns, and take copies what it
        // drops, so no view outlasts it.
        if (entry.is_string()) take(reading, entry.get_ref<const std::string&>());
        // Text ids are never written as numbers or containers. A container is named, not
        // printed: printing a deeply nested one would recurse as deep as it goes.
        else take(reading, entry.is_primitive() ? entry.dump() : "<" + std::string(entry.type_name()) + ">");
    }
}

void logDropped(const InventoryTextReading& reading) {
    // With 25 dropped entries, 20 get their own line and one last line reports 5 more.
    const std::size_t shown = std::min(reading.dropped.size(), kLoggedDropLines);
    for (std::size_t i = 0; i < shown; ++i)
        Debug::logWarning("inventory: dropped entry \"" + shortened(reading.dropped[i]) + "\", no equipment item");
    if (reading.dropped.size() > shown)
        Debug::logWarning("inventory: dropped " + std::to_string(reading.dropped.size() - shown) + " more entries");
}

} // namespace

EquipmentsIDSet::EquipmentsIDSet(std::initializer_list<EquipmentsID> ids) {
    for (auto id : ids) insert(id);
}

bool EquipmentsIDSet::insert(EquipmentsID id) {
    const auto n = static_cast<int>(id);
    // The range test must come first, because bitset::test throws for a position outside the set.
    if (n < 0 || n >= kEquipmentsIDCount || present_.test(static_cast<std::size_t>(n))) return false;
    present_.set(static_cast<std::size_t>(n));
    order_.push_back(id);
    return true;
}

bool EquipmentsIDSet::contains(EquipmentsID id) const {
    const auto n = static_cast<int>(id);
    return n >= 0 && n < kEquipmentsIDCount && present_.test(static_cast<std::size_t>(n));
}

// An empty set gives [] and not the empty text. The reader tells these apart: [] reads back as an
// empty set, the empty text as no set.
std::string JsonDatasConverter::gettingEquipmentsToJson(const EquipmentsIDSet& set) {
    auto array = nlohmann::json::array();
    EquipmentsIDSet written;
    for (auto id : set) {
        if (!isEquipmentItem(id)) {
            Debug::logWarning("inventory: identity " + std::to_string(static_cast<int>(id)) +
                              " is no equipment item and is not saved");
            continue;
        }
        if (written.insert(id)) array.push_back(std::string(toTextId(id)));
    }
    return array.dump();
}

std::optional<EquipmentsIDSet> JsonDatasConverter::readJsonToObj(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return readInventoryText(text).items;
}

InventoryTextReading JsonDatasConverter::readInventoryText(std::string_view text) {
    InventoryTextReading reading;
    if (text.empty()) return reading;
    // With exceptions off, a failed parse yields a discarded value, which is no array. It
    // therefore takes the same branch as valid JSON of another kind, such as an object.
    const auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_array()) {
        readArray(reading, parsed);
    } else {
        // Set here and not left to take, since text without a single quoted run drops nothing and
        // would otherwise pass as undamaged.
        reading.damaged = true;
        Debug::logWarning("inventory: stored text is no JSON array, reading the ids it still names: " +
                          shortened(text));
        for (auto run : quotedRuns(text)) take(reading, run);
    }
    logDropped(reading);
    return reading;
}

} // namespace orvo
