/*
 * Turns a slot value into its name by indexing a table, so the names must stay in the enum's
 * number order.
 */
#include "game/equipment/EquipmentType.h"

#include <array>

namespace orvo {

std::string_view toText(EquipmentType type) {
    static constexpr std::array<std::string_view, kEquipmentTypeCount> names{
        "head", "body", "ring", "weapon", "boot", "glove", "otherHand"};
    const auto i = static_cast<int>(type);
    return i >= 0 && i < kEquipmentTypeCount ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

} // namespace orvo
