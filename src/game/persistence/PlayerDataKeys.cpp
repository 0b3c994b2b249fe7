/*
 * Supplies the key names of both enumerations from tables built on first use and then kept.
 */
#include "game/persistence/PlayerDataKeys.h"

namespace orvo {

const std::vector<std::string>& EnumNameTable<SKILLPOINT>::names() {
    // A name's position must equal its enumeration value: skill03Point has value 3 and stands
    // fourth.
    static const std::vector<std::string> n = {"totalUnUsedSkillPoint", "skill01Point", "skill02Point",
                                               "skill03Point",          "skill04Point", "skill05Point",
                                               "skill06Point"};
    return n;
}

const std::vector<std::string>& EnumNameTable<SysStatus>::names() {
    static const std::vector<std::string> n = {"isFirstPlay", "nowHeroJob"};
    return n;
}

} // namespace orvo
