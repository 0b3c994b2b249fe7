#pragma once
#include "game/combat/RoleAttribute.h"
#include "game/equipment/EquipmentsTotalData.h"
#include "game/heroes/HeroAttrCofficient.h"

namespace orvo {

// The look and equipment layers of a hero's record, shared by both heroes: each hero component
// inherits this with its own energy-rate factor. The static forms serve callers without a hero
// (the kingdom's attribute page).
class HeroAttrSteps {
public:
    static constexpr float kKnightEnergyRateFactor = 0.1f;
    static constexpr float kFighterEnergyRateFactor = 0.15f;
    static constexpr float kBaseEnergyRate = 4.f;

    explicit HeroAttrSteps(float energyRateFactor) : energyRateFactor_(energyRateFactor) {}

    // Energy per press of the energy button before truncation; the value with nothing worn until
    // the equipment step sets it.
    float energyGenerationRate = kBaseEnergyRate;

    // The stored look's bonus, added without bounds.
    void addAvataAttr(RoleAttribute& attr) const;
    // The worn equipment after hero power; also sets energyGenerationRate.
    void addEquipmentAttr(RoleAttribute& attr);
    void setEnergyGenerationRateFromEq(float eqGenerationRate);
    int getEnergyRenerationRate() const;

    static void addLook(RoleAttribute& attr, const HeroAttrCofficient& c);
    // Each sum is held at 1 at least (life regeneration drops to 0 below 1; skill points at 0),
    // and the hero starts at full life with the equipment's energy bonus as its energy.
    static void addEquipment(RoleAttribute& attr, const EquipmentsTotalData& t);
    static float energyRateFrom(float atkSpeedTotal, float factor);

private:
    float energyRateFactor_;
};

} // namespace orvo
