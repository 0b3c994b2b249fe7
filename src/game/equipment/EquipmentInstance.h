/*
 * A value record that is built once, filled through setters and then read through const getters.
 * The constructor takes the texts, slot, picture and identity; the numeric bonuses start at zero,
 * so whoever fills the record names just the ones the item has. The texts are stored as given and
 * are not derived from the numbers, so changing a bonus leaves the wording shown to the player as
 * it was. No setter checks a range, and limits such as the miss cap are applied later to the
 * summed totals.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/equipment/EquipmentImageName.h"
#include "game/equipment/EquipmentType.h"
#include "game/equipment/EquipmentsID.h"

namespace orvo {

// One kind of equipment item: display texts, slot, picture and fixed bonuses. The catalog owns one
// per identity and sets the numbers once, right after construction, through the chained setters.
class EquipmentInstance {
public:
    // The order of the three strings matters, since the compiler accepts them swapped: name, then
    // story, then attribute text.
    EquipmentInstance(std::string name, std::string story, std::string attrInfoStr, EquipmentType type,
                      EquipmentImageName imageName, EquipmentsID id);

    // Each setter returns the object itself, so calls can be chained straight onto a constructor
    // call. The result is a reference, so a chain that starts on a temporary has to be copied into
    // its destination within the same statement.
    EquipmentInstance& setAddMaxLifeValue(float v);
    EquipmentInstance& setAddMaxEnergyValue(float v);
    EquipmentInstance& setAddAtk(float v);
    EquipmentInstance& setAddDef(float v);
    EquipmentInstance& setAddCriticalProbability(float v);
    EquipmentInstance& setAddLifeGenerationRate(float v);
    EquipmentInstance& setAddMissRate(float v);
    EquipmentInstance& setAddAdditionalDamage(float v);
    EquipmentInstance& setAddAdditionalDef(float v);
    EquipmentInstance& setSkillPoint_1(std::int32_t v);
    EquipmentInstance& setSkillPoint_2(std::int32_t v);
    EquipmentInstance& setSkillPoint_3(std::int32_t v);
    EquipmentInstance& setSkillPoint_4(std::int32_t v);
    EquipmentInstance& setSkillPoint_5(std::int32_t v);
    EquipmentInstance& setSkillPoint_6(std::int32_t v);
    EquipmentInstance& setAtkSpeed(float v);

    float getMaxLifeValue() const { return addMaxLifeValue; }
    float getMaxEnergyValue() const { return addMaxEnergyValue; }
    float getATK() const { return addAtk; }
    float getDef() const { return addDef; }
    float getCriticalProbability() const { return addCriticalProbability; }
    float getLifeGenerationRate() const { return addLifeGenerationRate; }
    float getAddMissRate() const { return addMissRate; }
    float getAdditionalDamage() const { return addAdditionalDamage; }
    float getAdditionalDef() const { return addAdditionalDef; }
    std::int32_t getSkillPoint_1() const { return skill01Point; }
    std::int32_t getSkillPoint_2() const { return skill02Point; }
    std::int32_t getSkillPoint_3() const { return skill03Point; }
    std::int32_t getSkillPoint_4() const { return skill04Point; }
    std::int32_t getSkillPoint_5() const { return skill05Point; }
    std::int32_t getSkillPoint_6() const { return skill06Point; }
    float getAtkSpeed() const { return atkSpeed; }

    const std::string& getThisName() const { return name; }
    const std::string& getStory() const { return story; }
    const std::string& getAttrIndoString() const { return attrInfoStr; }
    EquipmentType getThisType() const { return type; }
    const std::string& getImageName() const { return imageName; }
    const std::string& getId() const { return id; }
    EquipmentsID getIdEnum() const { return idEnum; }

    // The picture resource: "point/" for the gem and skill point records, "equipment/" for items.
    std::string getPictureResourceName() const;

    // Compares every field, not just the identity: two records with the same id but an attack
    // bonus of 5 and 6 are unequal. Floats are compared exactly.
    friend bool operator==(const EquipmentInstance&, const EquipmentInstance&) = default;

private:
    std::string name;
    std::string story;
    // The bare picture name without its folder; getPictureResourceName adds the prefix. It is
    // empty when the enumerator has no name in the table.
    std::string imageName;
    EquipmentType type;
    float addMaxLifeValue = 0;
    float addMaxEnergyValue = 0;
    float addAtk = 0;
    float addDef = 0;
    float addCriticalProbability = 0;
    float addLifeGenerationRate = 0;
    float addMissRate = 0;
    float addAdditionalDamage = 0;
    float addAdditionalDef = 0;
    std::int32_t skill01Point = 0;
    std::int32_t skill02Point = 0;
    std::int32_t skill03Point = 0;
    std::int32_t skill04Point = 0;
    std::int32_t skill05Point = 0;
    std::int32_t skill06Point = 0;
    float atkSpeed = 0;
    std::string id;
    std::string attrInfoStr;
    // The enumerator that id was made from. Neither has a setter, so they change only when a whole
    // record is assigned.
    EquipmentsID idEnum;
};

} // namespace orvo
