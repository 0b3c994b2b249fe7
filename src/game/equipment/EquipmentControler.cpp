#include "game/equipment/EquipmentControler.h"

#include "game/persistence/IoController_WearedEquipment.h"

namespace orvo {
namespace {

void addInto(EquipmentsTotalData& t, const EquipmentInstance& e) {
    t.addMaxLifeValue += e.getMaxLifeValue();
    t.addMaxEnergyValue += e.getMaxEnergyValue();
    t.addAtk += e.getATK();
    t.addDef += e.getDef();
    t.addCriticalProbability += e.getCriticalProbability();
    t.addLifeGenerationRate += e.getLifeGenerationRate();
    t.addMissRate += e.getAddMissRate();
    t.addAdditionalDamage += e.getAdditionalDamage();
    t.addAdditionalDef += e.getAdditionalDef();
    t.skill01Point += e.getSkillPoint_1();
    t.skill02Point += e.getSkillPoint_2();
    t.skill03Point += e.getSkillPoint_3();
    t.skill04Point += e.getSkillPoint_4();
    t.skill05Point += e.getSkillPoint_5();
    t.skill06Point += e.getSkillPoint_6();
    t.addAtkSpeed += e.getAtkSpeed();
}

} // namespace

EquipmentsTotalData EquipmentControler::Action::wear_getTotalAttributeFromEquipment() {
    EquipmentsTotalData total;
    for (const auto& [slot, item] : IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc())
        addInto(total, item);
    return total;
}

} // namespace orvo
