/*
 * Pins the defaults of the role record, its setters and the types they accept. The record is
 * flattened into a vector of 19 floats, and a setter is checked by comparing that whole vector
 * with a fresh record's in which one position has changed. This catches a setter that writes the
 * wrong field as well as one that writes nothing. The setters hand back the record itself, which
 * is what makes chained calls work.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/combat/RoleAttribute.h"

using namespace orvo;

namespace {

// Every field as a float, in declaration order, so one table covers defaults and setters.
std::vector<float> fieldsOf(const RoleAttribute& a) {
    // The positions here are the field numbers used by the tests below, so a field added in the
    // middle shifts the numbers after it. The explicit casts are needed because a braced list
    // refuses to narrow int to float.
    return {a.lifeValue,           a.maxLifeValue,       a.energyValue,  a.maxEnergyValue,
            a.atk,                 a.def,                a.criticalProbability,
            a.lifeGenerationRate,  float(a.totalSkillPoint), float(a.skill01Point), float(a.skill02Point),
            float(a.skill03Point), float(a.skill04Point), float(a.skill05Point), float(a.skill06Point),
            a.missRate,            a.additionalDamage,   a.additionalDef, a.atkSpeed};
}

TEST(RoleAttribute, FreshRecordHasFullEnergyCeilingOnly) {
    std::vector<float> expected(19, 0.f);
    // Position 3 is maxEnergyValue; the current energy at position 2 starts at 0.
    expected[3] = 100.f;
    EXPECT_EQ(fieldsOf(RoleAttribute{}), expected);
}

struct SetterCase {
    std::string name;
    std::function<RoleAttribute&(RoleAttribute&)> set;  // sets the field to 7 (or 7.5 for float setters)
    // Position of the field in the vector from fieldsOf, counted from 0.
    std::size_t field;
    float value;
};

TEST(RoleAttribute, EachSetterWritesOnlyItsFieldAndReturnsTheRecord) {
    // The lambdas spell out their reference return type, since a deduced one would return a copy
    // of the record and the address check would have nothing to compare. The values 7 and 7.5
    // differ from both defaults, 0 and 100, so a setter without effect shows up.
    const std::vector<SetterCase> cases = {
        {"setLifeValue", [](RoleAttribute& a) -> RoleAttribute& { return a.setLifeValue(7); }, 0, 7},
        {"setMaxLifeValue", [](RoleAttribute& a) -> RoleAttribute& { return a.setMaxLifeValue(7); }, 1, 7},
        {"setEnergyValue", [](RoleAttribute& a) -> RoleAttribute& { return a.setEnergyValue(7); }, 2, 7},
        {"setMaxEnergyValue", [](RoleAttribute& a) -> RoleAttribute& { return a.setMaxEnergyValue(7); }, 3, 7},
        {"setAtk", [](RoleAttribute& a) -> RoleAttribute& { return a.setAtk(7); }, 4, 7},
        {"setDef", [](RoleAttribute& a) -> RoleAttribute& { return a.setDef(7); }, 5, 7},
        {"setCriticalProbability", [](RoleAttribute& a) -> RoleAttribute& { return a.setCriticalProbability(7); }, 6, 7},
        {"setLifeGenerationRate", [](RoleAttribute& a) -> RoleAttribute& { return a.setLifeGenerationRate(7); }, 7, 7},
        {"setSkillPoint", [](RoleAttribute& a) -> RoleAttribute& { return a.setSkillPoint(7); }, 8, 7},
        {"setSkill01Point", [](RoleAttribute& a) -> RoleAttribute& { return a.setSkill01Point(7); }, 9, 7},
        {"setSkill02Point", [](RoleAttribute& a) -> RoleAttribute& { return a.setSkill02Point(7); }, 10, 7},
        {"setSkill03Point", [](RoleAttribute& a) -> RoleAttribute& { return a.setSkill03Point(7); }, 11, 7},
        {"setSkill04Point", [](RoleAttribute& a) -> RoleAttribute& { return a.setSkill04Point(7); }, 12, 7},
        {"setSkill05Point", [](RoleAttribute& a) -> RoleAttribute& { return a.setSkill05Point(7); }, 13, 7},
        {"setSkill06Point", [](RoleAttribute& a) -> RoleAttribute& { return a.setSkill06Point(7); }, 14, 7},
        {"setMissRate", [](RoleAttribute& a) -> RoleAttribute& { return a.setMissRate(7.5f); }, 15, 7.5f},
        {"setAdditionalDamage", [](RoleAttribute& a) -> RoleAttribute& { return a.setAdditionalDamage(7.5f); }, 16, 7.5f},
        {"setAdditionalDef", [](RoleAttribute& a) -> RoleAttribute& { return a.setAdditionalDef(7.5f); }, 17, 7.5f},
        {"setAtkSpeed", [](RoleAttribute& a) -> RoleAttribute& { return a.setAtkSpeed(7.5f); }, 18, 7.5f},
    };
    for (const auto& c : cases) {
        // A new record for each case, so that a value written by an earlier setter cannot hide a
        // stray write.
        RoleAttribute a;
        std::vector<float> expected = fieldsOf(a);
        expected[c.field] = c.value;
        // This check also makes the call to the setter, so it has to stand before the comparison
        // of the fields.
        EXPECT_EQ(&c.set(a), &a) << c.name;
        EXPECT_EQ(fieldsOf(a), expected) << c.name;
    }
}

TEST(RoleAttribute, ChainReturnsTheRecordItStartedFrom) {
    RoleAttribute a;
    RoleAttribute& end = a.setMaxLifeValue(300).setLifeValue(300).setAtk(12).setDef(4).setCriticalProbability(15)
                             .setMissRate(2.5f).setAdditionalDef(30.f).setSkill06Point(2);
    EXPECT_EQ(&end, &a);
    EXPECT_FLOAT_EQ(a.maxLifeValue, 300.f);
    EXPECT_FLOAT_EQ(a.atk, 12.f);
    EXPECT_FLOAT_EQ(a.missRate, 2.5f);
    // Set by the last call of the chain, so reading it from a shows that the chain was still
    // writing to the original record at its end.
    EXPECT_EQ(a.skill06Point, 2);
}

// Whole-number setters refuse a float at compile time rather than dropping its fraction.
template <class T> concept AtkTakes = requires(RoleAttribute a, T v) { a.setAtk(v); };
template <class T> concept MissRateTakes = requires(RoleAttribute a, T v) { a.setMissRate(v); };
// Checked while compiling: if setAtk came to accept a float, this file would no longer build.
static_assert(AtkTakes<int> && !AtkTakes<float> && !AtkTakes<double>);
// The counterpart to the line above, showing that a setter for a fractional field does take a
// float.
static_assert(MissRateTakes<float>);

} // namespace
