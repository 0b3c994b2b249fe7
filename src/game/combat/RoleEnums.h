#pragma once
#include <cstdint>

#include "game/combat/EnumNames.h"

namespace orvo {

// Identity of a fighter: the six hero looks, then the eleven bosses in fighting order.
enum class ROLE : std::int32_t {
    Knight_Hero01 = 0,
    Knight_Hero10 = 1,
    Knight_Hero20 = 2,
    Fighter_Hero01 = 3,
    Fighter_Hero10 = 4,
    Fighter_Hero20 = 5,
    BOSS_01 = 6,
    BOSS_02 = 7,
    BOSS_03 = 8,
    BOSS_04 = 9,
    BOSS_05 = 10,
    BOSS_06 = 11,
    BOSS_07 = 12,
    BOSS_08 = 13,
    BOSS_09 = 14,
    BOSS_10 = 15,
    BOSS_11 = 16,
};

// Animations a fighter asks for; life is the revival animation.
enum class ANIM : std::int32_t { attack = 0, death = 1, takeDamage = 2, run = 3, life = 4 };

// The six skills, in the order of skill_01, skill_o2 ... skill_o6.
enum class Skill : std::int32_t { skill01 = 0, skill02 = 1, skill03 = 2, skill04 = 3, skill05 = 4, skill06 = 5 };

enum class HeroJob : std::int32_t { Knight = 0, Fighter = 1, None = 2 };

template <> struct EnumNameTable<ROLE> {
    static const std::vector<std::string>& names();
};
template <> struct EnumNameTable<ANIM> {
    static const std::vector<std::string>& names();
};
template <> struct EnumNameTable<Skill> {
    static const std::vector<std::string>& names();
};
template <> struct EnumNameTable<HeroJob> {
    static const std::vector<std::string>& names();
};

} // namespace orvo
