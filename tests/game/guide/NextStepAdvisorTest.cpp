// What the player is told to do next: the order of the four steps over the player's own saved
// state, and how an unworn item is judged against the one worn in its slot.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/equipment/CatalogFixture.h"
#include "game/guide/NextStepAdvisor.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/IoController_EquipmentInventory.h"
#include "game/persistence/IoController_WearedEquipment.h"

namespace orvo::test {
namespace {

// Writes items, worn gear, skill points and magic into the saved state through the game's own
// controllers, then checks what NextStepAdvisor makes of them. The first two tests need no saved
// state: they pin how bonuses add up to a worth and how two items of a slot compare. The later
// ones go through that state, where own and wear add to what is already saved, so a test that runs
// several cases has to clear it between them.
class NextStep : public CatalogFixture {
protected:
    // The id has to be one the fixture's lab knows, because the lookup result is dereferenced at
    // once.
    const EquipmentInstance& item(EquipmentsID id) const { return *lab().find(id); }

    // Two head items, the first worth less than the second by the advisor's own weighting.
    std::pair<EquipmentsID, EquipmentsID> weakerAndStrongerHead() const {
        // The pair is ordered by the advisor's own worth, so the tests hold whatever bonuses the
        // catalog gives these two. They do need the worths to differ: a tie would leave the pair
        // as it stands, with neither item stronger.
        EquipmentsID a = EquipmentsID::helmetOfFireKing, b = EquipmentsID::dragonSkull;
        if (NextStepAdvisor::worth(item(a)) > NextStepAdvisor::worth(item(b))) std::swap(a, b);
        return {a, b};
    }

    // The order of these calls is the order of winning that the list of better items is checked
    // against.
    static void own(EquipmentsID id) {
        IoController_EquipmentInventory inventory;
        inventory.setEquipmentIntoInventory(id);
    }
    // A worn item is put into the inventory too, so a case that lists no owned items but wears one
    // still has that item in store. The map written holds just this one slot.
    void wear(EquipmentsID id) const {
        own(id);
        IoController_WearedEquipment::setDataToDisc({{item(id).getThisType(), item(id)}});
    }
};

// A bare item of a slot with one bonus set, to read the weighting off.
EquipmentInstance bare(EquipmentType slot = EquipmentType::weapon) {
    // Each call makes a new item, so the rows can chain setters without affecting one another.
    return EquipmentInstance("probe", "", "", slot, EquipmentImageName{}, EquipmentsID::swordOfBone);
}

// The rows fix the weights: most bonuses count one for one, maximum life and attack speed a tenth
// (300 gives 30), maximum energy a fifth (20 gives 4) and a skill point two. The last row shows
// that the sum may go below zero: -12 + 10 = -2.
TEST_F(NextStep, EachBonusCountsByItsWeight) {
    const struct {
        const char* bonus;
        EquipmentInstance item;
        float worth;
    } rows[] = {
        {"nothing", bare(), 0.f},
        {"attack 7", bare().setAddAtk(7), 7.f},
        {"extra attack 3", bare().setAddAdditionalDamage(3), 3.f},
        {"defence 4", bare().setAddDef(4), 4.f},
        {"extra defence 5", bare().setAddAdditionalDef(5), 5.f},
        {"critical 6", bare().setAddCriticalProbability(6), 6.f},
        {"miss 2", bare().setAddMissRate(2), 2.f},
        {"life regeneration 3", bare().setAddLifeGenerationRate(3), 3.f},
        {"maximum life 300", bare().setAddMaxLifeValue(300), 30.f},
        {"maximum energy 20", bare().setAddMaxEnergyValue(20), 4.f},
        {"attack speed 100", bare().setAtkSpeed(100), 10.f},
        {"one point of each skill", bare().setSkillPoint_1(1).setSkillPoint_2(1).setSkillPoint_3(1).setSkillPoint_4(1)
                                        .setSkillPoint_5(1).setSkillPoint_6(1), 12.f},
        {"life -120 and attack 10", bare().setAddMaxLifeValue(-120).setAddAtk(10), -2.f},
    };
    for (const auto& row : rows) EXPECT_FLOAT_EQ(NextStepAdvisor::worth(row.item), row.worth) << row.bonus;
}

TEST_F(NextStep, AnItemIsBetterOnlyThanAWeakerItemOfItsOwnSlotOrThanNothing) {
    const EquipmentInstance strong = bare().setAddAtk(10);
    const EquipmentInstance weak = EquipmentInstance("weak", "", "", EquipmentType::weapon, EquipmentImageName{},
                                                     EquipmentsID::elvenSword)
                                       .setAddAtk(4);
    // A tenth of -200 is a worth of -20, less than the nothing of an empty slot, so even there
    // this item is not better.
    const EquipmentInstance cursed = EquipmentInstance("cursed", "", "", EquipmentType::weapon,
                                                       EquipmentImageName{}, EquipmentsID::cursedSword)
                                         .setAddMaxLifeValue(-200);
    // Worth only 1 against the worn weapon's 10, the helmet is still better, because only its own
    // slot is compared.
    const EquipmentInstance helmet = bare(EquipmentType::head).setAddAtk(1);
    const struct {
        const char* state;
        // A reference, so the items have to be declared before the table and outlive it.
        const EquipmentInstance& candidate;
        WornEquipmentMap worn;
        bool better;
    } rows[] = {
        {"empty slot", strong, {}, true},
        {"a bonus below nothing in an empty slot", cursed, {}, false},
        {"weaker worn", strong, {{EquipmentType::weapon, weak}}, true},
        {"stronger worn", weak, {{EquipmentType::weapon, strong}}, false},
        {"itself worn", strong, {{EquipmentType::weapon, strong}}, false},
        {"only another slot worn", helmet, {{EquipmentType::weapon, strong}}, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NextStepAdvisor::isBetterForItsSlot(row.candidate, row.worn), row.better) << row.state;
}

TEST_F(NextStep, TheFirstStepThatAppliesIsNamedInOrder) {
    const auto [weaker, stronger] = weakerAndStrongerHead();
    // Several rows have more than one step open at once to pin the order: an unworn item comes
    // before 60 points and 3 magic, and 5 points come before 2 magic.
    const struct {
        const char* state;
        std::vector<EquipmentsID> owned;
        std::optional<EquipmentsID> worn;
        std::int32_t unspent;
        std::int32_t magic;
        // Qualified because the bare name means the fixture class here, not the advisor's enum.
        orvo::NextStep step;
        std::string text;
    } rows[] = {
        {"nothing at all", {}, std::nullopt, 0, 0, orvo::NextStep::keepFighting,
         "Bosses fall faster with better items: keep fighting"},
        {"an item never worn, points and magic waiting", {weaker}, std::nullopt, 60, 3, orvo::NextStep::wearItems,
         "New items to wear: EQUIPMENT"},
        {"a stronger item than the worn one", {weaker, stronger}, weaker, 0, 0, orvo::NextStep::wearItems,
         "New items to wear: EQUIPMENT"},
        {"only weaker items than the worn one", {stronger, weaker}, stronger, 0, 0, orvo::NextStep::keepFighting,
         "Bosses fall faster with better items: keep fighting"},
        {"the worn item alone and the starting points", {}, stronger, 60, 0, orvo::NextStep::spendSkillPoints,
         "60 skill points to spend: LEARN"},
        {"one point left", {}, std::nullopt, 1, 0, orvo::NextStep::spendSkillPoints, "1 skill point to spend: LEARN"},
        {"points before magic", {}, std::nullopt, 5, 2, orvo::NextStep::spendSkillPoints,
         "5 skill points to spend: LEARN"},
        {"magic only", {weaker}, stronger, 0, 2, orvo::NextStep::forgeMagic, "Magic to forge: EQUIPMENT"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        // All rows run in one test body, so the fixture does not start afresh between them. The
        // inventory and the head slot, the only one these rows wear, are emptied by hand; points
        // and magic are simply overwritten.
        IoController_EquipmentInventory{}.cleanInventoryForeverFromDisc();
        EquipmentDataIoController::cleanHead();
        for (EquipmentsID id : row.owned) own(id);
        if (row.worn) wear(*row.worn);
        DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, row.unspent);
        EquipmentDataIoController::setMagicPoint(row.magic);

        const NextStepAdvice advice = NextStepAdvisor::advise();
        EXPECT_EQ(advice.step, row.step);
        EXPECT_EQ(advice.text, row.text);
    }
}

TEST_F(NextStep, BetterItemsAreListedInTheOrderTheyWereWon) {
    const auto [weaker, stronger] = weakerAndStrongerHead();
    own(EquipmentsID::flyer);
    own(stronger);
    wear(weaker);
    // The weaker item was won last but is worn, so it is left out. The other two keep the order of
    // the own calls.
    EXPECT_EQ(NextStepAdvisor::betterUnwornItems(), (std::vector<EquipmentsID>{EquipmentsID::flyer, stronger}));
    EXPECT_EQ(NextStepAdvisor::advise().count, 2);
}

TEST_F(NextStep, WithoutACatalogItemsAreNotJudgedAndNothingIsReported) {
    own(EquipmentsID::flyer);
    DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, 0);
    // The item is saved first, then the catalog goes with the scene, so the advisor meets an id it
    // cannot look up.
    scene.reset();
    // Cleared after the scene is gone, so that only what advise itself reports can fail the check.
    log.clear();
    EXPECT_EQ(NextStepAdvisor::advise().step, orvo::NextStep::keepFighting);
    // The message is built only when the check fails, so front is not called on an empty log.
    EXPECT_TRUE(log.empty()) << log.front().text;
}

} // namespace
} // namespace orvo::test
