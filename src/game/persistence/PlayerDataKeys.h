#pragma once
#include <cstdint>
#include <string>

#include "game/combat/EnumNames.h"

namespace orvo {

// The member names are the settings-store keys, so neither names nor values may change.
enum class SKILLPOINT : std::int32_t {
    totalUnUsedSkillPoint = 0,
    skill01Point = 1,
    skill02Point = 2,
    skill03Point = 3,
    skill04Point = 4,
    skill05Point = 5,
    skill06Point = 6,
};

enum class SysStatus : std::int32_t { isFirstPlay = 0, nowHeroJob = 1 };

template <> struct EnumNameTable<SKILLPOINT> {
    static const std::vector<std::string>& names();
};
template <> struct EnumNameTable<SysStatus> {
    static const std::vector<std::string>& names();
};

// The store key of a member; the empty text for a value outside the enumeration.
inline const std::string& toKey(SKILLPOINT p) { return enumName(p); }
inline const std::string& toKey(SysStatus s) { return enumName(s); }

} // namespace orvo
