#pragma once
#include <cstdint>

#include "game/combat/EnumNames.h"

namespace orvo {

// Line positions of a log column, newest first.
enum class LOGS : std::int32_t { L1 = 0, L2 = 1, L3 = 2, L4 = 3, L5 = 4, L6 = 5 };

// The column a line goes to.
enum class LOGType : std::int32_t { boss = 0, hero = 1 };

// What a line reports; it picks the line's colour.
enum class PURPOSE : std::int32_t { ATK = 0, ENERGY = 1, LIFE = 2, TAKEDAMAGE = 3, SKILL = 4, NORMAL = 5 };

template <> struct EnumNameTable<LOGS> {
    static const std::vector<std::string>& names();
};
template <> struct EnumNameTable<LOGType> {
    static const std::vector<std::string>& names();
};
template <> struct EnumNameTable<PURPOSE> {
    static const std::vector<std::string>& names();
};

} // namespace orvo
