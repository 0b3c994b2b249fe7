/*
 * Lists the member names of four enumerations, each table built on its first call and returned by
 * reference. Position is the value, so an entry moved or left out would shift the names after it:
 * BOSS_01 stands at index 6 because its value is 6.
 */
#include "game/combat/RoleEnums.h"

namespace orvo {

const std::vector<std::string>& EnumNameTable<ROLE>::names() {
    static const std::vector<std::string> n = {
        "Knight_Hero01", "Knight_Hero10", "Knight_Hero20", "Fighter_Hero01", "Fighter_Hero10", "Fighter_Hero20",
        "BOSS_01",       "BOSS_02",       "BOSS_03",       "BOSS_04",        "BOSS_05",        "BOSS_06",
        "BOSS_07",       "BOSS_08",       "BOSS_09",       "BOSS_10",        "BOSS_11"};
    return n;
}

const std::vector<std::string>& EnumNameTable<ANIM>::names() {
    static const std::vector<std::string> n = {"attack", "death", "takeDamage", "run", "life"};
    return n;
}

const std::vector<std::string>& EnumNameTable<Skill>::names() {
    static const std::vector<std::string> n = {"skill01", "skill02", "skill03", "skill04", "skill05", "skill06"};
    return n;
}

// None is an ordinary member with value 2, unlike the empty text enumName gives for values outside
// the enumeration.
const std::vector<std::string>& EnumNameTable<HeroJob>::names() {
    static const std::vector<std::string> n = {"Knight", "Fighter", "None"};
    return n;
}

} // namespace orvo
