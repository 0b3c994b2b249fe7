/*
 * Picks one suggestion by checking the saved state in a fixed order: better unworn items, unspent
 * skill points, magic points, and otherwise fighting on. The first check that applies ends the
 * search, so the later values are not even read. Items are judged by reducing their bonuses to one
 * number and comparing it with the item worn in the slot of the same type.
 */
#include "game/guide/NextStepAdvisor.h"

#include "game/equipment/Equipment.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/IoController_EquipmentInventory.h"

namespace orvo {

namespace {

constexpr float kLifePerWorth = 10.f;
constexpr float kEnergyPerWorth = 5.f;
constexpr float kSpeedPerWorth = 10.f;
constexpr float kWorthPerSkillPoint = 2.f;

// Loads a fresh local inventory at each call, so the answer follows what is saved at that moment.
std::vector<EquipmentsID> storedInventory() {
    IoController_EquipmentInventory inventory;
    inventory.updateInventoryCollectionFromDisc();
    return inventory.getEquipmentsInInventory().items();
}

} // namespace

float NextStepAdvisor::worth(const EquipmentInstance& item) {
    const float plain = item.getATK() + item.getAdditionalDamage() + item.getDef() + item.getAdditionalDef() +
                        item.getCriticalProbability() + item.getAddMissRate() + item.getLifeGenerationRate();
    const float scaled = item.getMaxLifeValue() / kLifePerWorth + item.getMaxEnergyValue() / kEnergyPerWorth +
                         item.getAtkSpeed() / kSpeedPerWorth;
    const std::int32_t skillPoints = item.getSkillPoint_1() + item.getSkillPoint_2() + item.getSkillPoint_3() +
                                     item.getSkillPoint_4() + item.getSkillPoint_5() + item.getSkillPoint_6();
    // An item with 5 attack, 50 maximum life and one skill point is worth 5 + 5 + 2 = 12.
    return plain + scaled + kWorthPerSkillPoint * static_cast<float>(skillPoints);
}

bool NextStepAdvisor::isBetterForItsSlot(const EquipmentInstance& item, const WornEquipmentMap& worn) {
    const auto slot = worn.find(item.getThisType());
    if (slot == worn.end()) return worth(item) > 0.f;
    // Keeps the worn item, or another copy with its id, from being suggested as its own
    // replacement. On equal worth the next line also keeps what is worn.
    if (slot->second.getIdEnum() == item.getIdEnum()) return false;
    return worth(item) > worth(slot->second);
}

// Items are compared with the worn one, not with each other, so two better items for one slot are
// both listed and both counted in the advice. Ids the catalog does not know are skipped.
std::vector<EquipmentsID> NextStepAdvisor::betterUnwornItems(const std::vector<EquipmentsID>& owned,
                                                             const WornEquipmentMap& worn) {
    std::vector<EquipmentsID> better;
    for (EquipmentsID id : owned) {
        const EquipmentInstance* item = Equipment::findEquipment(id);
        if (item != nullptr && isBetterForItsSlot(*item, worn)) better.push_back(id);
    }
    return better;
}

std::vector<EquipmentsID> NextStepAdvisor::betterUnwornItems() {
    // Without a catalog no item can be judged (and the worn slots cannot be read).
    if (!Equipment::me) return {};
    return betterUnwornItems(storedInventory(), IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc());
}

std::string NextStepAdvisor::skillPointsText(std::int32_t unspent) {
    return std::to_string(unspent) + (unspent == 1 ? " skill point" : " skill points") + " to spend: LEARN";
}

NextStepAdvice NextStepAdvisor::advise() {
    // Without a catalog this list is empty, so the advice moves on to skill points.
    const auto better = betterUnwornItems();
    if (!better.empty()) return {NextStep::wearItems, static_cast<std::int32_t>(better.size()), kWearText};
    const std::int32_t unspent = DataController::getTotalUnUsedSkillPoint();
    if (unspent > 0) return {NextStep::spendSkillPoints, unspent, skillPointsText(unspent)};
    const std::int32_t magic = EquipmentDataIoController::getNowTotalMagicPoint();
    if (magic > 0) return {NextStep::forgeMagic, magic, kForgeText};
    return {NextStep::keepFighting, 0, kKeepFightingText};
}

} // namespace orvo
