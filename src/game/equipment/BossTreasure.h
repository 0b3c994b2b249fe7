#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>

#include "game/combat/EnumNames.h"

namespace orvo {

// The eleven treasure boxes: boss N leaves boxN.
#define ORVO_BOSS_TREASURE_LIST(X) \
    X(box1, 0)                     \
    X(box2, 1)                     \
    X(box3, 2)                     \
    X(box4, 3)                     \
    X(box5, 4)                     \
    X(box6, 5)                     \
    X(box7, 6)                     \
    X(box8, 7)                     \
    X(box9, 8)                     \
    X(box10, 9)                    \
    X(box11, 10)
ORVO_NAMED_ENUM(BossTreasure, ORVO_BOSS_TREASURE_LIST);

inline constexpr int kBossTreasureCount = static_cast<int>(std::size({ORVO_BOSS_TREASURE_LIST(ORVO_ENUM_VALUE)}));

// The member name ("box1" ... "box11"); empty for a value that is no member.
std::string_view toText(BossTreasure box);

} // namespace orvo
