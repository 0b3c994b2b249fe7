#pragma once
#include <cstdint>

#include "game/combat/EnumNames.h"

namespace orvo {

// Identity of a fighter: the six hero looks, then the eleven bosses in fighting order.
#define ORVO_ROLE_LIST(X) \
    X(Knight_Hero01, 0)   \
    X(Knight_Hero10, 1)   \
    X(Knight_Hero20, 2)   \
    X(Fighter_Hero01, 3)  \
    X(Fighter_Hero10, 4)  \
    X(Fighter_Hero20, 5)  \
    X(BOSS_01, 6)         \
    X(BOSS_02, 7)         \
    X(BOSS_03, 8)         \
    X(BOSS_04, 9)         \
    X(BOSS_05, 10)        \
    X(BOSS_06, 11)        \
    X(BOSS_07, 12)        \
    X(BOSS_08, 13)        \
    X(BOSS_09, 14)        \
    X(BOSS_10, 15)        \
    X(BOSS_11, 16)
ORVO_NAMED_ENUM(ROLE, ORVO_ROLE_LIST);

// Animations a fighter asks for; life is the revival animation.
#define ORVO_ANIM_LIST(X) X(attack, 0) X(death, 1) X(takeDamage, 2) X(run, 3) X(life, 4)
ORVO_NAMED_ENUM(ANIM, ORVO_ANIM_LIST);

// The six skills, in the order of skill_01, skill_o2 ... skill_o6.
#define ORVO_SKILL_LIST(X) X(skill01, 0) X(skill02, 1) X(skill03, 2) X(skill04, 3) X(skill05, 4) X(skill06, 5)
ORVO_NAMED_ENUM(Skill, ORVO_SKILL_LIST);

// Saved as the player's job.
#define ORVO_HERO_JOB_LIST(X) X(Knight, 0) X(Fighter, 1) X(None, 2)
ORVO_NAMED_ENUM(HeroJob, ORVO_HERO_JOB_LIST);

} // namespace orvo
