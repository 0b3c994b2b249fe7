#pragma once
#include <cstdint>
#include <string_view>

namespace orvo {

// The eleven treasure boxes: boss N leaves boxN.
enum class BossTreasure : std::int32_t {
    box1 = 0,
    box2 = 1,
    box3 = 2,
    box4 = 3,
    box5 = 4,
    box6 = 5,
    box7 = 6,
    box8 = 7,
    box9 = 8,
    box10 = 9,
    box11 = 10,
};

inline constexpr int kBossTreasureCount = 11;

// The member name ("box1" ... "box11"); empty for a value that is no member.
std::string_view toText(BossTreasure box);

} // namespace orvo
