#pragma once
#include <cstdint>

#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleEnums.h"
#include "game/equipment/EquipmentsTotalData.h"

namespace orvo {

// How a hero's record is put together from the store: the job's base record with its skill
// counts, the job's passive skills, the stored look, then the worn equipment after hero power.
// The battle's heroes run it in two stages (creation, first frame); the kingdom runs it whole, so
// the figures it shows are the ones the next battle fields.
class HeroFigures {
public:
    // The saved job's base record (the Knight's unless Fighter) with the passive skills of skillsOf.
    static RoleAttribute atCreation(HeroJob skillsOf);
    // The job's passive skills at the stored points; None adds nothing.
    static void addCreationSkills(HeroJob job, RoleAttribute& attr);
    // The stored look's bonus.
    static void addAvataAttr(RoleAttribute& attr);
    // The worn equipment after hero power; returns the totals it added.
    static EquipmentsTotalData addEquipmentAttr(RoleAttribute& attr);
    // The whole record of the saved job; None keeps the Knight's base record with nothing added.
    static RoleAttribute forSavedJob();

    // Maximum life +10 per point (life refilled), attack +0.5 per point.
    static void skill_01_knight(RoleAttribute& attr, std::int32_t sk1);
    // Defence +0.2 and life regeneration +0.1 per point.
    static void skill_o2_knight(RoleAttribute& attr, std::int32_t sk2);
    // Attack +0.8 and maximum life +5 per point (life refilled).
    static void skill_01_fighter(RoleAttribute& attr, std::int32_t sk1);
    // Defence from the current energy, per ten points; a fresh record has no energy yet.
    static void skill04_fighter(RoleAttribute& attr, std::int32_t sk4);
};

} // namespace orvo
