/*
 * Holds the name lists of the log enums. Each list follows its enum's numeric order from 0, so a
 * new enumerator needs its name at the matching position.
 */
#include "game/presentation/LogTypes.h"

namespace orvo {

const std::vector<std::string>& EnumNameTable<LOGS>::names() {
    static const std::vector<std::string> n = {"L1", "L2", "L3", "L4", "L5", "L6"};
    return n;
}

const std::vector<std::string>& EnumNameTable<LOGType>::names() {
    static const std::vector<std::string> n = {"boss", "hero"};
    return n;
}

const std::vector<std::string>& EnumNameTable<PURPOSE>::names() {
    static const std::vector<std::string> n = {"ATK", "ENERGY", "LIFE", "TAKEDAMAGE", "SKILL", "NORMAL"};
    return n;
}

} // namespace orvo
