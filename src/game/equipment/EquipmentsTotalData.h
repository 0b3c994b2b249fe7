#pragma once
#include <cstdint>

namespace orvo {

// The summed bonuses of everything worn. Each field means what the EquipmentInstance field of the
// same name means; addAtkSpeed is the sum of the items' atkSpeed. Made fresh for every request and
// owned by the caller, who reads and writes the fields directly.
struct EquipmentsTotalData {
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
    float addAtkSpeed = 0;

    friend bool operator==(const EquipmentsTotalData&, const EquipmentsTotalData&) = default;
};

} // namespace orvo
