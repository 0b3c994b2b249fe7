#pragma once
#include <cstdint>
#include <string_view>

namespace orvo {

// The seven body slots; each worn slot holds at most one item.
enum class EquipmentType : std::int32_t {
    head = 0,
    body = 1,
    ring = 2,  // decorations: rings and jewels
    weapon = 3,
    boot = 4,
    glove = 5,
    otherHand = 6,  // shield, book or off-hand weapon
};

inline constexpr int kEquipmentTypeCount = 7;

// The member name, for logs and messages; empty for a value that is no member.
std::string_view toText(EquipmentType type);

} // namespace orvo
