/*
 * Tests a single equipment record apart from the catalog: what its constructor stores, what its
 * chained setters change and which picture resource it names. The numbers are compared as one
 * Bonuses value taken from the record, so a setter that touches a wrong field is noticed along
 * with one that misses its own. The last test checks that the separate totals structure starts at
 * zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CatalogFixture.h"
#include "game/equipment/EquipmentInstance.h"
#include "game/equipment/EquipmentsTotalData.h"

namespace orvo::test {
namespace {

using Id = EquipmentsID;
using Img = EquipmentImageName;

// A new record for each use, with no bonus set. The trailing spaces and the question marks are
// deliberate input: trimming or cleaning the texts would fail the comparison in the construction
// test.
EquipmentInstance fresh() {
    return EquipmentInstance("Notos Glove ", "The south wind...", "??? ", EquipmentType::glove, Img::gloves_5,
                             Id::box7_NotosGlove_0413);
}

TEST(EquipmentInstance, ConstructionStoresTextsUnchangedAndNamesFromTheEnumerations) {
    const EquipmentInstance item = fresh();
    EXPECT_EQ(item.getThisName(), "Notos Glove ");
    EXPECT_EQ(item.getStory(), "The south wind...");
    EXPECT_EQ(item.getAttrIndoString(), "??? ");
    EXPECT_EQ(item.getThisType(), EquipmentType::glove);
    // Image and id are passed as enumerators and come back as text spelled exactly like them.
    EXPECT_EQ(item.getImageName(), "gloves_5");
    EXPECT_EQ(item.getId(), "box7_NotosGlove_0413");
    EXPECT_EQ(item.getIdEnum(), Id::box7_NotosGlove_0413);
    EXPECT_EQ(bonusesOf(item), Bonuses{});
}

// Each setter against the field it must change; every other number must stay 0.
struct SetterCase {
    const char* name;
    // Takes and returns a reference, so that the test can compare the address of the result with
    // that of the record it passed in.
    std::function<EquipmentInstance&(EquipmentInstance&)> set;
    Bonuses expected;
};

TEST(EquipmentInstance, EachSetterChangesOnlyItsFieldAndReturnsTheSameInstance) {
    // The lambdas spell out auto& because a plain deduced return type would drop the reference and
    // return a copy, and the address check would then fail. The value -7 differs from the starting
    // 0 and shows that negative bonuses are kept as given.
    const SetterCase cases[] = {
        {"setAddMaxLifeValue", [](EquipmentInstance& e) -> auto& { return e.setAddMaxLifeValue(-7); }, {.life = -7}},
        {"setAddMaxEnergyValue", [](EquipmentInstance& e) -> auto& { return e.setAddMaxEnergyValue(-7); }, {.energy = -7}},
        {"setAddAtk", [](EquipmentInstance& e) -> auto& { return e.setAddAtk(-7); }, {.atk = -7}},
        {"setAddDef", [](EquipmentInstance& e) -> auto& { return e.setAddDef(-7); }, {.def = -7}},
        {"setAddCriticalProbability", [](EquipmentInstance& e) -> auto& { return e.setAddCriticalProbability(-7); },
         {.cri = -7}},
        {"setAddLifeGenerationRate", [](EquipmentInstance& e) -> auto& { return e.setAddLifeGenerationRate(-7); },
         {.hp = -7}},
        {"setAddMissRate", [](EquipmentInstance& e) -> auto& { return e.setAddMissRate(-7); }, {.miss = -7}},
        {"setAddAdditionalDamage", [](EquipmentInstance& e) -> auto& { return e.setAddAdditionalDamage(-7); },
         {.dmg = -7}},
        {"setAddAdditionalDef", [](EquipmentInstance& e) -> auto& { return e.setAddAdditionalDef(-7); }, {.arm = -7}},
        {"setSkillPoint_1", [](EquipmentInstance& e) -> auto& { return e.setSkillPoint_1(-7); }, {.s1 = -7}},
        {"setSkillPoint_2", [](EquipmentInstance& e) -> auto& { return e.setSkillPoint_2(-7); }, {.s2 = -7}},
        {"setSkillPoint_3", [](EquipmentInstance& e) -> auto& { return e.setSkillPoint_3(-7); }, {.s3 = -7}},
        {"setSkillPoint_4", [](EquipmentInstance& e) -> auto& { return e.setSkillPoint_4(-7); }, {.s4 = -7}},
        {"setSkillPoint_5", [](EquipmentInstance& e) -> auto& { return e.setSkillPoint_5(-7); }, {.s5 = -7}},
        {"setSkillPoint_6", [](EquipmentInstance& e) -> auto& { return e.setSkillPoint_6(-7); }, {.s6 = -7}},
        {"setAtkSpeed", [](EquipmentInstance& e) -> auto& { return e.setAtkSpeed(-7); }, {.speed = -7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a value set by one setter cannot show up in the comparison
        // for the next.
        EquipmentInstance item = fresh();
        // Returning the same record is what makes chaining work; a setter that returned a copy
        // would lose the later calls of a chain.
        EXPECT_EQ(&c.set(item), &item);
        EXPECT_EQ(bonusesOf(item), c.expected);
        EXPECT_EQ(item.getThisName(), "Notos Glove ");
    }
}

TEST(EquipmentInstance, ChainedSettersAllLandOnOneInstance) {
    EquipmentInstance item = fresh();
    // Mixes positive and negative values over four different fields. Each call works on the
    // reference returned by the one before, so the four values must end up in item itself.
    EquipmentInstance& end = item.setAddDef(-10).setAddAdditionalDef(20).setSkillPoint_1(-10).setSkillPoint_4(25);
    EXPECT_EQ(&end, &item);
    EXPECT_EQ(bonusesOf(item), (Bonuses{.def = -10, .arm = 20, .s1 = -10, .s4 = 25}));
}

TEST(EquipmentInstance, PictureResourceDependsOnWhetherItIsAPoint) {
    // The two points and the Annihilator share the slot type otherHand, yet their folders differ:
    // point/ for gem and skillPoint, equipment/ for the others. The slot type alone therefore
    // cannot decide the folder.
    const struct {
        EquipmentInstance item;
        const char* resource;
    } cases[] = {
        {EquipmentInstance("sword of sky kingdom", "", "", EquipmentType::weapon, Img::Sword_8, Id::swordOfSkyKingdom),
         "equipment/Sword_8"},
        {EquipmentInstance("Annihilator", "", "", EquipmentType::otherHand, Img::w4, Id::box7_Annihilator_0518_L),
         "equipment/w4"},
        {EquipmentInstance("magic point", "", "", EquipmentType::otherHand, Img::gem, Id::gem), "point/gem"},
        {EquipmentInstance("skill point", "", "", EquipmentType::otherHand, Img::skillPoint, Id::skillPoint),
         "point/skillPoint"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.item.getPictureResourceName(), c.resource) << c.item.getThisName();
}

TEST(EquipmentInstance, TotalsStartAtZero) {
    // A const object without an initialiser compiles only if the type supplies its own starting
    // values, through a constructor or member defaults.
    const EquipmentsTotalData totals;
    const float floats[] = {totals.addMaxLifeValue,        totals.addMaxEnergyValue,     totals.addAtk,
                            totals.addDef,                 totals.addCriticalProbability, totals.addLifeGenerationRate,
                            totals.addMissRate,            totals.addAdditionalDamage,   totals.addAdditionalDef,
                            totals.addAtkSpeed};
    for (float f : floats) EXPECT_EQ(f, 0.f);
    // Kept apart from the list above because the skill points are whole numbers while the other
    // totals are floats.
    const std::int32_t skills[] = {totals.skill01Point, totals.skill02Point, totals.skill03Point,
                                   totals.skill04Point, totals.skill05Point, totals.skill06Point};
    for (std::int32_t s : skills) EXPECT_EQ(s, 0);
}

} // namespace
} // namespace orvo::test
