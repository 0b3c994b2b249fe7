/*
 * Adds the stored look and the worn equipment to a hero's RoleAttribute and derives the size of an
 * energy step from the equipment. The member steps go through HeroFigures, which fetches the
 * stored data and calls back into the static addLook and addEquipment. Look has to come before
 * equipment, because the equipment step is the one that bounds the sums.
 */
#include "game/heroes/HeroAttrSteps.h"

#include <algorithm>
#include <cstdint>

#include "game/heroes/HeroFigures.h"

namespace orvo {
namespace {

float atLeastOne(float v) { return std::max(1.f, v); }
std::int32_t atLeastZero(std::int32_t v) { return std::max(0, v); }

} // namespace

void HeroAttrSteps::addAvataAttr(RoleAttribute& attr) const { HeroFigures::addAvataAttr(attr); }

void HeroAttrSteps::addEquipmentAttr(RoleAttribute& attr) {
    // The rate takes the equipment's own attack speed, not attr.atkSpeed, which also holds the
    // base and look shares.
    setEnergyGenerationRateFromEq(HeroFigures::addEquipmentAttr(attr).addAtkSpeed);
}

void HeroAttrSteps::setEnergyGenerationRateFromEq(float eqGenerationRate) {
    energyGenerationRate = energyRateFrom(eqGenerationRate, energyRateFactor_);
}

// Cuts the fraction: a rate of 7.75 gives 7 energy per press.
int HeroAttrSteps::getEnergyRenerationRate() const { return static_cast<int>(energyGenerationRate); }

void HeroAttrSteps::addLook(RoleAttribute& attr, const HeroAttrCofficient& c) {
    attr.atk += c.atk;
    attr.additionalDamage += c.atk_in;
    attr.def += c.def;
    attr.additionalDef += c.def_in;
    attr.lifeGenerationRate += c.hp;
    // Current and maximum life rise by the same amount, so a hero at full life stays full.
    attr.lifeValue += c.life;
    attr.maxLifeValue += c.life;
    attr.maxEnergyValue += c.energy;
    attr.atkSpeed += c.speed;
    attr.criticalProbability += c.cri;
    attr.missRate += c.miss;
    attr.skill01Point += c.sk1;
    attr.skill02Point += c.sk2;
    attr.skill03Point += c.sk3;
    attr.skill04Point += c.sk4;
    attr.skill05Point += c.sk5;
    attr.skill06Point += c.sk6;
}

void HeroAttrSteps::addEquipment(RoleAttribute& attr, const EquipmentsTotalData& t) {
    attr.additionalDamage = atLeastOne(attr.additionalDamage + t.addAdditionalDamage);
    attr.additionalDef = atLeastOne(attr.additionalDef + t.addAdditionalDef);
    attr.atk = atLeastOne(attr.atk + t.addAtk);
    attr.atkSpeed = atLeastOne(attr.atkSpeed + t.addAtkSpeed);
    attr.criticalProbability = atLeastOne(attr.criticalProbability + t.addCriticalProbability);
    attr.def = atLeastOne(attr.def + t.addDef);
    attr.energyValue = atLeastOne(attr.energyValue + t.addMaxEnergyValue);
    // A sum of 0.9 ends as 0 here, where the other float sums would be lifted to 1.
    const float regeneration = attr.lifeGenerationRate + t.addLifeGenerationRate;
    attr.lifeGenerationRate = regeneration < 1.f ? 0.f : regeneration;
    attr.maxEnergyValue = atLeastOne(attr.maxEnergyValue + t.addMaxEnergyValue);
    attr.missRate = atLeastOne(attr.missRate + t.addMissRate);
    attr.maxLifeValue = atLeastOne(attr.maxLifeValue + t.addMaxLifeValue);
    // Must follow the line above, or the hero would start without the equipment's life.
    attr.lifeValue = attr.maxLifeValue;
    attr.skill01Point = atLeastZero(attr.skill01Point + t.skill01Point);
    attr.skill02Point = atLeastZero(attr.skill02Point + t.skill02Point);
    attr.skill03Point = atLeastZero(attr.skill03Point + t.skill03Point);
    attr.skill04Point = atLeastZero(attr.skill04Point + t.skill04Point);
    attr.skill05Point = atLeastZero(attr.skill05Point + t.skill05Point);
    attr.skill06Point = atLeastZero(attr.skill06Point + t.skill06Point);
}

float HeroAttrSteps::energyRateFrom(float atkSpeedTotal, float factor) {
    // At the Fighter's factor of 0.15, 25 attack speed gives 4 + 3.75 = 7.75. A negative total can
    // pull the sum down, but not below 1.
    return atLeastOne(kBaseEnergyRate + atkSpeedTotal * factor);
}

} // namespace orvo
