#pragma once
#include <cstdint>

#include "game/combat/EnumNames.h"

namespace orvo {

// The six outcomes of the full-energy finisher: three heals and three blows, weakest first.
// The finisher's particles and sound layers are picked by it.
#define ORVO_FULL_ENERGY_RELEASE_LIST(X) \
    X(minUpHp, 0)                        \
    X(MidUpHp, 1)                        \
    X(MaxUpHp, 2)                        \
    X(minAtk, 3)                         \
    X(MidAtk, 4)                         \
    X(MaxAtk, 5)
ORVO_NAMED_ENUM(FullEnergyReleaseEffective, ORVO_FULL_ENERGY_RELEASE_LIST);

} // namespace orvo
