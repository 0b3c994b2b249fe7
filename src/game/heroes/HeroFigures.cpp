/*
 * Builds a hero's record in layers from the saved data: base, passive skills, look, equipment. The
 * battle heroes call the layers in two stages through HeroAttrSteps, while forSavedJob runs them
 * in one go. Each layer changes the record it is given, so running one twice adds its bonus twice.
 */
#include "game/heroes/HeroFigures.h"

#include "game/equipment/EquipmentManager.h"
#include "game/heroes/AvatarController.h"
#include "game/heroes/HeroAttr.h"
#include "game/heroes/HeroAttrSteps.h"
#include "game/persistence/DataController.h"

namespace orvo {

RoleAttribute HeroFigures::atCreation(HeroJob skillsOf) {
    RoleAttribute attr = HeroAttr::createInstance()->getHeroAttr();
    addCreationSkills(skillsOf, attr);
    return attr;
}

void HeroFigures::addCreationSkills(HeroJob job, RoleAttribute& attr) {
    switch (job) {
    case HeroJob::Knight:
        skill_01_knight(attr, DataController::getSkill01PointNum());
        skill_o2_knight(attr, DataController::getSkill02PointNum());
        return;
    case HeroJob::Fighter:
        skill_01_fighter(attr, DataController::getSkill01PointNum());
        skill04_fighter(attr, DataController::getSkill04PointNum());
        return;
    case HeroJob::None: return;
    }
}

void HeroFigures::addAvataAttr(RoleAttribute& attr) { HeroAttrSteps::addLook(attr, AvatarController::getHeroCofficient()); }

EquipmentsTotalData HeroFigures::addEquipmentAttr(RoleAttribute& attr) {
    const EquipmentsTotalData t = EquipmentManager::getTotalAttributeFromEquipmentAfterPower();
    // Goes last in the chain, since it bounds the finished sums and refills life. The totals are
    // returned because the energy rate needs their attack speed.
    HeroAttrSteps::addEquipment(attr, t);
    return t;
}

RoleAttribute HeroFigures::forSavedJob() {
    const HeroJob job = DataController::getSaveHeroJob();
    RoleAttribute attr = atCreation(job);
    // Leaves before look and equipment, so without a saved job the stored gear has no effect.
    if (job == HeroJob::None) return attr;
    addAvataAttr(attr);
    addEquipmentAttr(attr);
    return attr;
}

void HeroFigures::skill_01_knight(RoleAttribute& attr, std::int32_t sk1) {
    const auto p1 = static_cast<float>(sk1);
    attr.maxLifeValue += 10.f * p1;
    // Refilled after the maximum grows: 5 points add 50 to the maximum, and life follows it.
    attr.lifeValue = attr.maxLifeValue;
    attr.atk += 0.5f * p1;
}

void HeroFigures::skill_o2_knight(RoleAttribute& attr, std::int32_t sk2) {
    const auto p2 = static_cast<float>(sk2);
    attr.def += 0.2f * p2;
    attr.lifeGenerationRate += 0.1f * p2;
}

void HeroFigures::skill_01_fighter(RoleAttribute& attr, std::int32_t sk1) {
    const auto p1 = static_cast<float>(sk1);
    attr.atk += 0.8f * p1;
    attr.maxLifeValue += 5.f * p1;
    attr.lifeValue = attr.maxLifeValue;
}

void HeroFigures::skill04_fighter(RoleAttribute& attr, std::int32_t sk4) {
    // Points count in whole tens: 27 points at 40 energy add 40 * 2 / 40 = 2 defence. Run after
    // the equipment step, it would also count the energy that step adds.
    attr.def += attr.energyValue * static_cast<float>(sk4 / 10) / 40.f;
}

} // namespace orvo
