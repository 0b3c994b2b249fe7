/*
 * Checks the summed bonuses of worn equipment, both as a plain sum and after hero power has scaled
 * them. Control runs through the settings store: a test writes item ids under slot keys and a
 * power under heropower, asks for the totals, and compares them with expected numbers. The items
 * come from the live catalog, which most cases replace with probe items of known bonuses. The
 * manager made in SetUp must therefore exist before a catalog is swapped in or a total is
 * requested.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/equipment/EquipmentControler.h"
#include "game/equipment/LootFixture.h"
#include "game/persistence/EquipmentDataIoController.h"

using namespace orvo;

namespace {

// The sixteen totals, short-named so that a case fits on a line.
struct Totals {
    // Declaration order matters twice: the full cases fill the fields by position, and designated
    // initializers such as {.dmg = 4, .arm = 6} must follow it too. Speed comes after the six
    // skill counts, so it is the last number of a full row.
    float life = 0, energy = 0, atk = 0, def = 0, cri = 0, hp = 0, miss = 0, dmg = 0, arm = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0;
    float speed = 0;
};

// Uses EXPECT rather than ASSERT, so one run reports every total that differs. Floats are compared
// with the small tolerance of EXPECT_FLOAT_EQ, skill points exactly.
void expectTotals(const EquipmentsTotalData& t, const Totals& e) {
    EXPECT_FLOAT_EQ(t.addMaxLifeValue, e.life);
    EXPECT_FLOAT_EQ(t.addMaxEnergyValue, e.energy);
    EXPECT_FLOAT_EQ(t.addAtk, e.atk);
    EXPECT_FLOAT_EQ(t.addDef, e.def);
    EXPECT_FLOAT_EQ(t.addCriticalProbability, e.cri);
    EXPECT_FLOAT_EQ(t.addLifeGenerationRate, e.hp);
    EXPECT_FLOAT_EQ(t.addMissRate, e.miss);
    EXPECT_FLOAT_EQ(t.addAdditionalDamage, e.dmg);
    EXPECT_FLOAT_EQ(t.addAdditionalDef, e.arm);
    EXPECT_EQ(t.skill01Point, e.s1);
    EXPECT_EQ(t.skill02Point, e.s2);
    EXPECT_EQ(t.skill03Point, e.s3);
    EXPECT_EQ(t.skill04Point, e.s4);
    EXPECT_EQ(t.skill05Point, e.s5);
    EXPECT_EQ(t.skill06Point, e.s6);
    EXPECT_FLOAT_EQ(t.addAtkSpeed, e.speed);
}

// Builds a catalog item under a real identity but with the bonuses of b, so that the sums do not
// depend on the game's own item values. Fields left out of b stay 0 and add nothing.
EquipmentInstance probe(EquipmentsID id, EquipmentType slot, const Totals& b) {
    EquipmentInstance e("probe", "", "", slot, EquipmentImageName::r1, id);
    e.setAddMaxLifeValue(b.life).setAddMaxEnergyValue(b.energy).setAddAtk(b.atk).setAddDef(b.def);
    e.setAddCriticalProbability(b.cri).setAddLifeGenerationRate(b.hp).setAddMissRate(b.miss);
    e.setAddAdditionalDamage(b.dmg).setAddAdditionalDef(b.arm).setAtkSpeed(b.speed);
    e.setSkillPoint_1(b.s1).setSkillPoint_2(b.s2).setSkillPoint_3(b.s3);
    e.setSkillPoint_4(b.s4).setSkillPoint_5(b.s5).setSkillPoint_6(b.s6);
    return e;
}

const std::map<EquipmentType, std::string> kSlotKey = {
    {EquipmentType::head, "headitem"},   {EquipmentType::body, "bodyitem"},   {EquipmentType::ring, "decorationitem"},
    {EquipmentType::weapon, "weaponitem"}, {EquipmentType::boot, "bootitem"}, {EquipmentType::glove, "gloveitem"},
    {EquipmentType::otherHand, "otherhanditem"}};

class TotalsAfterPowerTest : public test::LootFixture {
protected:
    // The base goes first, so that its log sink is already in place when the manager is created.
    void SetUp() override {
        LootFixture::SetUp();
        addManager();
    }
    // Finds the key from the item's own slot, and at() throws for a slot missing from kSlotKey.
    // Two items of one slot would share a key, and the later one would replace the earlier.
    void wear(const std::vector<EquipmentInstance>& items) {
        for (const auto& item : items) store().setString(kSlotKey.at(item.getThisType()), item.getId());
    }
};

TEST_F(TotalsAfterPowerTest, EachBonusGrowsByItsOwnFactor) {
    using EquipmentsID::guardianHelmet;
    // One probe item per case, worn on the head; bonuses chosen so that every factor shows.
    const Totals all{80, 250, 100, 150, 100, 150, 30, 80, 150, 3, -2, 1, 4, 5, 6, 50};
    // The expected numbers fit value + value * power / divisor, with a divisor per bonus: 80 for
    // life, 250 for energy, 100 for attack, 50 for speed. Attack 20 at power 50 gives 20 + 20 * 50
    // / 100 = 30. Miss 60 at power 50 would give 90 and is held at 70. Skill points do not grow.
    struct Case {
        const char* name;
        int heroPower;
        Totals worn;
        Totals expected;
    };
    const std::vector<Case> cases = {
        {"power 0 changes nothing", 0, all, all},
        {"power 50", 50, all, {130, 300, 150, 200, 150, 200, 45, 130, 200, 3, -2, 1, 4, 5, 6, 100}},
        {"power 100", 100, all, {180, 350, 200, 250, 200, 250, 60, 180, 250, 3, -2, 1, 4, 5, 6, 150}},
        {"power 50: attack 20, miss 60 capped", 50, {.atk = 20, .miss = 60}, {.atk = 30, .miss = 70}},
        {"power 100: speed and energy", 100, {.energy = 100, .speed = 50}, {.energy = 140, .speed = 150}},
        {"the miss cap holds at power 0", 0, {.miss = 85}, {.miss = 70}},
        {"penalties grow more negative", 150, {.def = -30, .s1 = -10}, {.def = -60, .s1 = -10}},
    };
    for (const auto& c : cases) {
        // The comparisons sit in expectTotals, so a failure there would not tell which row was
        // running without this trace.
        SCOPED_TRACE(c.name);
        // Every row reuses the same identity, so the catalog is replaced each time and the id
        // stored below finds the current row's bonuses.
        useCatalog({probe(guardianHelmet, EquipmentType::head, c.worn)});
        store().setString("headitem", "guardianHelmet");
        store().setInt("heropower", c.heroPower);
        expectTotals(EquipmentManager::getTotalAttributeFromEquipmentAfterPower(), c.expected);
    }
}

// Leaves the manager's own catalog in place, so these numbers are the real item's.
TEST_F(TotalsAfterPowerTest, GamblerAloneAtPowerZero) {
    store().setString("bodyitem", "box11_gambler");
    expectTotals(EquipmentManager::getTotalAttributeFromEquipmentAfterPower(), {.def = -30, .cri = 35});
}

// Power scales what is worn and adds nothing by itself, so zero bonuses stay zero at power 100.
// The last check shows that the stored power was really there to be read.
TEST_F(TotalsAfterPowerTest, HeroPowerDoesNothingWithoutEquipment) {
    store().setInt("heropower", 100);
    expectTotals(EquipmentManager::getTotalAttributeFromEquipmentAfterPower(), {});
    EXPECT_EQ(EquipmentManager::getNowHeroPoint(), 100);
}

TEST_F(TotalsAfterPowerTest, SevenWornSlotsAddUpAndThePlainSumIsNotCapped) {
    using enum EquipmentsID;
    using enum EquipmentType;
    const std::vector<EquipmentInstance> items = {
        probe(guardianHelmet, head, {.life = 1, .miss = 10, .s1 = 1}),
        probe(steelArmor, body, {.life = 10, .miss = 10, .s2 = 1}),
        probe(brilliant, ring, {.energy = 5, .miss = 10, .s3 = 1}),
        probe(swordOfBone, weapon, {.atk = 7, .miss = 10, .s4 = 1, .speed = 20}),
        probe(flyer, boot, {.def = 3, .miss = 10, .s5 = 1, .speed = 5}),
        probe(box8_Steelgloves, glove, {.cri = 2, .hp = -1, .miss = 10, .s6 = 1}),
        probe(box9_Violet, otherHand, {.miss = 10, .dmg = 4, .arm = 6, .s6 = 2}),
        probe(giant, boot, {.atk = 1000}),  // in the catalog but not worn
    };
    useCatalog(items);
    // Stops one short of the end, so giant stays unworn. If catalog items were summed instead of
    // worn ones, its 1000 attack would show up in the result.
    wear({items.begin(), items.end() - 1});
    // Life is 1 + 10, speed 20 + 5, miss seven times 10, and the sixth skill 1 from the gloves
    // plus 2 from the other hand.
    const Totals sum{11, 5, 7, 3, 2, -1, 70, 4, 6, 1, 1, 1, 1, 1, 3, 25};
    expectTotals(EquipmentControler::Action::wear_getTotalAttributeFromEquipment(), sum);

    store().setInt("heropower", 0);
    store().setString("headitem", "");  // nothing worn there: miss 60, below the cap
    Totals withoutHead = sum;
    withoutHead.life = 10;
    withoutHead.miss = 60;
    withoutHead.s1 = 0;
    expectTotals(EquipmentManager::getTotalAttributeFromEquipmentAfterPower(), withoutHead);

    store().setString("headitem", "guardianHelmet");
    // An id that names no catalog item counts like an empty slot: the ring's 5 energy, 10 miss and
    // one skill point drop out and the other six items still count.
    store().setString("decorationitem", "nothingOfOurs");
    Totals withoutRing = sum;
    withoutRing.energy = 0;
    withoutRing.miss = 60;
    withoutRing.s3 = 0;
    expectTotals(EquipmentControler::Action::wear_getTotalAttributeFromEquipment(), withoutRing);

    store().setString("decorationitem", "brilliant");
    auto plain = EquipmentControler::Action::wear_getTotalAttributeFromEquipment();
    EXPECT_FLOAT_EQ(plain.addMissRate, 70);
    store().setString("otherhanditem", "");
    store().setString("bootitem", "giant");  // now worn instead of flyer
    plain = EquipmentControler::Action::wear_getTotalAttributeFromEquipment();
    // The weapon's 7 plus giant's 1000. Miss falls to 50 because the other hand is empty and
    // giant, unlike flyer, brings none.
    EXPECT_FLOAT_EQ(plain.addAtk, 1007);
    EXPECT_FLOAT_EQ(plain.addMissRate, 50);
}

TEST_F(TotalsAfterPowerTest, EveryRequestGivesANewRecordOfItsOwn) {
    store().setString("bodyitem", "box11_gambler");
    auto first = EquipmentManager::getTotalAttributeFromEquipmentAfterPower();
    // Changes only the record already handed out; the next request must still give the item's own
    // -30.
    first.addDef = 1234;
    const auto second = EquipmentManager::getTotalAttributeFromEquipmentAfterPower();
    EXPECT_FLOAT_EQ(second.addDef, -30);
    EXPECT_NE(first, second);
}

} // namespace
