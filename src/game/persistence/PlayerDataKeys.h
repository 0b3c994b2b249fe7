#pragma once
#include <cstdint>
#include <string>

#include "game/combat/EnumNames.h"

namespace orvo {

// The member names are the settings-store keys, so neither names nor values may change.
#define ORVO_SKILLPOINT_LIST(X)   \
    X(totalUnUsedSkillPoint, 0)   \
    X(skill01Point, 1)            \
    X(skill02Point, 2)            \
    X(skill03Point, 3)            \
    X(skill04Point, 4)            \
    X(skill05Point, 5)            \
    X(skill06Point, 6)
ORVO_NAMED_ENUM(SKILLPOINT, ORVO_SKILLPOINT_LIST);

#define ORVO_SYS_STATUS_LIST(X) X(isFirstPlay, 0) X(nowHeroJob, 1)
ORVO_NAMED_ENUM(SysStatus, ORVO_SYS_STATUS_LIST);

// The store key of a member; the empty text for a value outside the enumeration.
inline const std::string& toKey(SKILLPOINT p) { return enumName(p); }
inline const std::string& toKey(SysStatus s) { return enumName(s); }

} // namespace orvo
