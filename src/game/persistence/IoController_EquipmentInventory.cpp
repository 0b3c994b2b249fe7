/*
 * Changes the stored inventory by loading it into a set, altering the set and writing the whole
 * set back as JSON.
 */
#include "game/persistence/IoController_EquipmentInventory.h"

#include "engine/core/Debug.h"
#include "game/persistence/EquipmentDataIoController.h"

namespace orvo {

void IoController_EquipmentInventory::updateInventoryCollectionFromDisc() {
    // Replaces the working copy, so unsaved changes are dropped. A text that yields no set counts
    // as an empty inventory.
    equipmentsInInventory =
        JsonDatasConverter::readJsonToObj(EquipmentDataIoController::getGettingEquipments()).value_or(EquipmentsIDSet{});
}

void IoController_EquipmentInventory::setEquipmentIntoInventory(EquipmentsID id) {
    if (!isEquipmentItem(id)) {
        Debug::logError("inventory: identity " + std::to_string(static_cast<int>(id)) + " is no equipment item");
        return;
    }
    // Without this reload, the save below would write an old copy over items stored since.
    updateInventoryCollectionFromDisc();
    equipmentsInInventory.insert(id);
    saveInventoryDatasToDisc();
}

void IoController_EquipmentInventory::saveInventoryDatasToDisc() {
    if (equipmentsInInventory.empty()) {
        // Deletion goes through cleanInventory, which first sets an unreadable stored text aside.
        EquipmentDataIoController::cleanInventory();
        Debug::log("inventory saved: empty");
        return;
    }
    const std::string json = JsonDatasConverter::gettingEquipmentsToJson(equipmentsInInventory);
    EquipmentDataIoController::setGetiingEquipments(json);
    Debug::log("inventory saved: " + json);
}

void IoController_EquipmentInventory::cleanInventoryForeverFromDisc() { EquipmentDataIoController::cleanInventory(); }

} // namespace orvo
