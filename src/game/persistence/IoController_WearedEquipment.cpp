#include "game/persistence/IoController_WearedEquipment.h"

#include <array>
#include <string>

#include "engine/core/Debug.h"
#include "game/equipment/Equipment.h"
#include "game/persistence/EquipmentDataIoController.h"

namespace orvo {
namespace {

using IO = EquipmentDataIoController;

struct SlotKey {
    EquipmentType slot;
    std::string (*read)();
    void (*write)(const EquipmentInstance&);
};

// The order in which the keys are matched.
const std::array<SlotKey, kEquipmentTypeCount> kSlotKeys{{
    {EquipmentType::body, &IO::getBodyItemName, &IO::setToBody},
    {EquipmentType::boot, &IO::getBootItemName, &IO::setToBoot},
    {EquipmentType::ring, &IO::getDecorationsItemName, &IO::setToDecorations},
    {EquipmentType::weapon, &IO::getWeaponItemName, &IO::setToWeapon},
    {EquipmentType::glove, &IO::getGloveItemName, &IO::setToGlove},
    {EquipmentType::head, &IO::getHeadItemName, &IO::setToHead},
    {EquipmentType::otherHand, &IO::getOtherHandItemName, &IO::setToOtherHand},
}};

} // namespace

// Each key is read once per call and looked up by its text: the same map as comparing every
// catalog item with every key, at seven store reads instead of over a thousand.
WornEquipmentMap IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc() {
    const EquipmentLab& catalog = Equipment::getTotalEquipmentList();
    WornEquipmentMap worn;
    for (const SlotKey& key : kSlotKeys) {
        const std::string text = key.read();
        if (text.empty()) continue;
        const EquipmentInstance* item = catalog.find(text);
        if (!item) {
            Debug::logWarning("worn " + std::string(toText(key.slot)) + ": \"" + text + "\" is no item, slot empty");
            continue;
        }
        if (item->getThisType() != key.slot) {
            Debug::logWarning("worn " + std::string(toText(key.slot)) + ": \"" + text + "\" belongs to the " +
                              std::string(toText(item->getThisType())) + " slot, slot empty");
            continue;
        }
        worn.emplace(key.slot, *item);
        Debug::log("EQ ID>>" + item->getId());
    }
    return worn;
}

void IoController_WearedEquipment::setDataToDisc(const WornEquipmentMap& worn) {
    for (const SlotKey& key : kSlotKeys) {
        const auto it = worn.find(key.slot);
        if (it != worn.end()) key.write(it->second);
    }
}

} // namespace orvo
