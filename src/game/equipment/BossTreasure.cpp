#include "game/equipment/BossTreasure.h"

#include <array>

namespace orvo {

std::string_view toText(BossTreasure box) {
    static constexpr std::array<std::string_view, kBossTreasureCount> names{
        "box1", "box2", "box3", "box4", "box5", "box6", "box7", "box8", "box9", "box10", "box11"};
    const auto i = static_cast<int>(box);
    return i >= 0 && i < kBossTreasureCount ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

} // namespace orvo
