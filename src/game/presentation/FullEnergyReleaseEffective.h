#pragma once
#include <cstdint>

#include "game/combat/EnumNames.h"

namespace orvo {

// The six outcomes of the full-energy finisher: three heals and three blows, weakest first.
// The finisher's particles and sound layers are picked by it.
enum class FullEnergyReleaseEffective : std::int32_t {
    minUpHp = 0,
    MidUpHp = 1,
    MaxUpHp = 2,
    minAtk = 3,
    MidAtk = 4,
    MaxAtk = 5,
};

template <> struct EnumNameTable<FullEnergyReleaseEffective> {
    static const std::vector<std::string>& names();
};

} // namespace orvo
