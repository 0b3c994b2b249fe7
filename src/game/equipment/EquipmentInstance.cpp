/*
 * Builds an item record and fills in its bonuses. The constructor takes over the texts and derives
 * the picture name and text identity from their enumerators, the setters then overwrite one number
 * each, and the resource name is put together on demand from the identity and the picture name.
 */
#include "game/equipment/EquipmentInstance.h"

#include <utility>

namespace orvo {

// The texts come in by value and are moved into place, so a caller passing temporaries pays for no
// extra copy. The identity is kept both as text and as enumerator, and deriving both from id_ here
// keeps the two in agreement.
EquipmentInstance::EquipmentInstance(std::string name_, std::string story_, std::string attrInfoStr_,
                                     EquipmentType type_, EquipmentImageName imageName_, EquipmentsID id_)
    : name(std::move(name_)),
      story(std::move(story_)),
      imageName(toText(imageName_)),
      type(type_),
      id(toTextId(id_)),
      attrInfoStr(std::move(attrInfoStr_)),
      idEnum(id_) {}

// These setters replace the value and do not accumulate, whatever the Add in their names suggests:
// setAddAtk(5) followed by setAddAtk(3) leaves 3.
EquipmentInstance& EquipmentInstance::setAddMaxLifeValue(float v) { addMaxLifeValue = v; return *this; }
EquipmentInstance& EquipmentInstance::setAddMaxEnergyValue(float v) { addMaxEnergyValue = v; return *this; }
EquipmentInstance& EquipmentInstance::setAddAtk(float v) { addAtk = v; return *this; }
EquipmentInstance& EquipmentInstance::setAddDef(float v) { addDef = v; return *this; }
EquipmentInstance& EquipmentInstance::setAddCriticalProbability(float v) { addCriticalProbability = v; return *this; }
EquipmentInstance& EquipmentInstance::setAddLifeGenerationRate(float v) { addLifeGenerationRate = v; return *this; }
EquipmentInstance& EquipmentInstance::setAddMissRate(float v) { addMissRate = v; return *this; }
EquipmentInstance& EquipmentInstance::setAddAdditionalDamage(float v) { addAdditionalDamage = v; return *this; }
EquipmentInstance& EquipmentInstance::setAddAdditionalDef(float v) { addAdditionalDef = v; return *this; }
EquipmentInstance& EquipmentInstance::setSkillPoint_1(std::int32_t v) { skill01Point = v; return *this; }
EquipmentInstance& EquipmentInstance::setSkillPoint_2(std::int32_t v) { skill02Point = v; return *this; }
EquipmentInstance& EquipmentInstance::setSkillPoint_3(std::int32_t v) { skill03Point = v; return *this; }
EquipmentInstance& EquipmentInstance::setSkillPoint_4(std::int32_t v) { skill04Point = v; return *this; }
EquipmentInstance& EquipmentInstance::setSkillPoint_5(std::int32_t v) { skill05Point = v; return *this; }
EquipmentInstance& EquipmentInstance::setSkillPoint_6(std::int32_t v) { skill06Point = v; return *this; }
EquipmentInstance& EquipmentInstance::setAtkSpeed(float v) { atkSpeed = v; return *this; }

std::string EquipmentInstance::getPictureResourceName() const {
    // Chosen by identity and not by slot, because the gem and skill point records carry an
    // ordinary slot type too.
    const bool point = idEnum == EquipmentsID::gem || idEnum == EquipmentsID::skillPoint;
    return (point ? "point/" : "equipment/") + imageName;
}

} // namespace orvo
