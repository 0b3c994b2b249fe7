#pragma once
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/equipment/EquipmentsID.h"

namespace orvo {

// Equipment identities in order of first insertion, each at most once.
class EquipmentsIDSet {
public:
    EquipmentsIDSet() = default;
    EquipmentsIDSet(std::initializer_list<EquipmentsID> ids);

    // False when the identity is already there or is no member of EquipmentsID.
    bool insert(EquipmentsID id);
    bool contains(EquipmentsID id) const;

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    std::vector<EquipmentsID>::const_iterator begin() const { return order_.begin(); }
    std::vector<EquipmentsID>::const_iterator end() const { return order_.end(); }
    const std::vector<EquipmentsID>& items() const { return order_; }

    friend bool operator==(const EquipmentsIDSet& a, const EquipmentsIDSet& b) { return a.order_ == b.order_; }

private:
    std::vector<EquipmentsID> order_;
    std::bitset<kEquipmentsIDCount> present_;
};

// What could be made of a stored inventory text.
struct InventoryTextReading {
    EquipmentsIDSet items;            // the known equipment ids, in the text's order
    std::vector<std::string> dropped;  // entries that name no equipment item, as found
    bool damaged = false;              // anything in the text could not be read as an owned item
};

// The inventory's stored form: a compact JSON array of text ids, e.g. ["flyer","box2_Glory"].
class JsonDatasConverter {
public:
    // Ids in the set's order; an id already written, or one that is no equipment item, is skipped.
    static std::string gettingEquipmentsToJson(const EquipmentsIDSet& set);

    // Nothing for the empty text. Otherwise the owned items that could be read (see readInventoryText).
    static std::optional<EquipmentsIDSet> readJsonToObj(std::string_view text);

    // Never fails. Entries that name no equipment item (a wrong letter case, gem, numbers) are
    // dropped with a log line. Text that is not a JSON array of strings (hand edits, a cut-off
    // write) is searched for quoted text ids, so what is still legible stays owned.
    static InventoryTextReading readInventoryText(std::string_view text);
};

} // namespace orvo
