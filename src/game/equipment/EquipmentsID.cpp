/*
 * Translates between item ids and their text names, using one table that the list macro fills at
 * compile time. Going from id to name is an array index, which works because a static_assert has
 * proved that number equals position; going from name to id uses a hash map built from the same
 * table.
 */
#include "game/equipment/EquipmentsID.h"

#include <array>
#include <string>
#include <unordered_map>

namespace orvo {
namespace {

struct Member {
    std::string_view name;
    int number;
};

constexpr std::array<Member, kEquipmentsIDCount> kMembers{{
#define ORVO_EQUIPMENTS_ID_ROW(member, number) {#member, number},
    ORVO_EQUIPMENTS_ID_LIST(ORVO_EQUIPMENTS_ID_ROW)
#undef ORVO_EQUIPMENTS_ID_ROW
}};

// The numbers only live inside the running program, but loot lists and lookups index by them,
// so declaration order must be number order without gaps.
constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < kMembers.size(); ++i)
        if (kMembers[i].number != static_cast<int>(i) || kMembers[i].name.empty()) return false;
    return true;
}
static_assert(numberedInOrder(), "EquipmentsID members must be numbered 0, 1, 2 ... in declaration order");

} // namespace

std::string_view toTextId(EquipmentsID id) {
    const auto i = static_cast<int>(id);
    return i >= 0 && i < kEquipmentsIDCount ? kMembers[static_cast<std::size_t>(i)].name : std::string_view{};
}

std::optional<EquipmentsID> fromTextId(std::string_view text) {
    // Built once, on the first call, and reused by later calls. The views used as keys stay valid
    // because they point at string literals.
    static const auto byName = [] {
        std::unordered_map<std::string_view, EquipmentsID> m;
        for (const auto& member : kMembers) m.emplace(member.name, static_cast<EquipmentsID>(member.number));
        return m;
    }();
    const auto it = byName.find(text);
    if (it == byName.end()) return std::nullopt;
    return it->second;
}

bool isEquipmentItem(EquipmentsID id) {
    const auto i = static_cast<int>(id);
    return i >= static_cast<int>(EquipmentsID::skillPoint) + 1 && i < kEquipmentsIDCount;
}

} // namespace orvo
