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

// Catalog items are matched in catalog order against the keys in their fixed order; an item goes
// under the slot of the first key that names it. Each key is read once per call rather than once
// per catalog item: the same map, at seven store reads instead of over a thousand.
WornEquipmentMap IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc() {
    const EquipmentLab& catalog = Equipment::getTotalEquipmentList();
    std::array<std::string, kEquipmentTypeCount> stored;
    for (std::size_t k = 0; k < kSlotKeys.size(); ++k) stored[k] = kSlotKeys[k].read();

    WornEquipmentMap worn;
    for (const auto& [id, item] : catalog) {
        const std::string& textId = item.getId();
        for (std::size_t k = 0; k < kSlotKeys.size(); ++k) {
            if (stored[k] != textId) continue;
            worn.emplace(kSlotKeys[k].slot, item);
            Debug::log("EQ ID>>" + textId);
            break;
        }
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
