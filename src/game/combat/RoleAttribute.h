/*
 * Holds a fighter's numbers as plain public fields, with setters that return the record so that a
 * whole set-up can be written as one chain. The setters store what they are given: none clamps a
 * value or compares it with another field, so limits such as life staying within its maximum are
 * kept by the code that changes the fields. In a blow the striker supplies atk,
 * criticalProbability and additionalDamage, while the receiver's def, missRate and additionalDef
 * are used against them.
 */
#pragma once
#include <concepts>
#include <cstdint>

namespace orvo {

// A fighter's live numbers. Each fighter owns one for the whole battle and hands it out by
// reference, so whoever changes a field changes the fighter.
//
// The integer setters take whole numbers on purpose; a fractional value is written to the
// field directly. Passing a float to them would silently drop the fraction, so that is refused
// at compile time.
struct RoleAttribute {
    // Life and energy are floats because damage and healing may be fractional; the integer setters
    // only give them whole starting values.
    float lifeValue = 0.f;
    float maxLifeValue = 0.f;
    float energyValue = 0.f;
    float maxEnergyValue = 100.f;
    float atk = 0.f;
    float def = 0.f;
    float criticalProbability = 0.f;  // percent
    // Life points added by one heal, not a percentage: at 5, a fighter with 60 life goes to 65.
    float lifeGenerationRate = 0.f;
    // The total and the six skill counts are independent here; setting one leaves the others as
    // they were.
    std::int32_t totalSkillPoint = 0;
    std::int32_t skill01Point = 0;
    std::int32_t skill02Point = 0;
    std::int32_t skill03Point = 0;
    std::int32_t skill04Point = 0;
    std::int32_t skill05Point = 0;
    std::int32_t skill06Point = 0;
    float missRate = 0.f;          // percent, counted between 1 and 80
    // Only the part above the receiver's additionalDef counts: 30 against 20 adds 10, and 30
    // against 40 adds nothing.
    float additionalDamage = 0.f;
    // Works twice in the damage formula: it scales the main damage down and is also subtracted
    // from the striker's additionalDamage.
    float additionalDef = 0.f;     // counted up to 120
    float atkSpeed = 0.f;          // percent

    RoleAttribute& setAtkSpeed(float v) { atkSpeed = v; return *this; }
    RoleAttribute& setMissRate(float v) { missRate = v; return *this; }
    RoleAttribute& setAdditionalDamage(float v) { additionalDamage = v; return *this; }
    RoleAttribute& setAdditionalDef(float v) { additionalDef = v; return *this; }

    // The conversion to float is exact up to 16,777,216; beyond that, neighbouring whole numbers
    // can become the same float.
    RoleAttribute& setLifeGenerationRate(std::int32_t v) { lifeGenerationRate = static_cast<float>(v); return *this; }
    RoleAttribute& setCriticalProbability(std::int32_t v) { criticalProbability = static_cast<float>(v); return *this; }
    RoleAttribute& setMaxLifeValue(std::int32_t v) { maxLifeValue = static_cast<float>(v); return *this; }
    RoleAttribute& setLifeValue(std::int32_t v) { lifeValue = static_cast<float>(v); return *this; }
    RoleAttribute& setEnergyValue(std::int32_t v) { energyValue = static_cast<float>(v); return *this; }
    RoleAttribute& setMaxEnergyValue(std::int32_t v) { maxEnergyValue = static_cast<float>(v); return *this; }
    RoleAttribute& setAtk(std::int32_t v) { atk = static_cast<float>(v); return *this; }
    RoleAttribute& setDef(std::int32_t v) { def = static_cast<float>(v); return *this; }
    RoleAttribute& setSkillPoint(std::int32_t v) { totalSkillPoint = v; return *this; }
    RoleAttribute& setSkill01Point(std::int32_t v) { skill01Point = v; return *this; }
    RoleAttribute& setSkill02Point(std::int32_t v) { skill02Point = v; return *this; }
    RoleAttribute& setSkill03Point(std::int32_t v) { skill03Point = v; return *this; }
    RoleAttribute& setSkill04Point(std::int32_t v) { skill04Point = v; return *this; }
    RoleAttribute& setSkill05Point(std::int32_t v) { skill05Point = v; return *this; }
    RoleAttribute& setSkill06Point(std::int32_t v) { skill06Point = v; return *this; }

    // A float or double argument matches these templates exactly, which beats the conversion to
    // int32_t, so setAtk(12.5f) selects the deleted overload and does not compile. Integer
    // arguments fail the constraint and reach the real setter. A new integer setter needs its own
    // line here to be guarded.
    template <std::floating_point F> RoleAttribute& setLifeGenerationRate(F) = delete;
    template <std::floating_point F> RoleAttribute& setCriticalProbability(F) = delete;
    template <std::floating_point F> RoleAttribute& setMaxLifeValue(F) = delete;
    template <std::floating_point F> RoleAttribute& setLifeValue(F) = delete;
    template <std::floating_point F> RoleAttribute& setEnergyValue(F) = delete;
    template <std::floating_point F> RoleAttribute& setMaxEnergyValue(F) = delete;
    template <std::floating_point F> RoleAttribute& setAtk(F) = delete;
    template <std::floating_point F> RoleAttribute& setDef(F) = delete;
    template <std::floating_point F> RoleAttribute& setSkillPoint(F) = delete;
    template <std::floating_point F> RoleAttribute& setSkill01Point(F) = delete;
    template <std::floating_point F> RoleAttribute& setSkill02Point(F) = delete;
    template <std::floating_point F> RoleAttribute& setSkill03Point(F) = delete;
    template <std::floating_point F> RoleAttribute& setSkill04Point(F) = delete;
    template <std::floating_point F> RoleAttribute& setSkill05Point(F) = delete;
    template <std::floating_point F> RoleAttribute& setSkill06Point(F) = delete;
};

} // namespace orvo
