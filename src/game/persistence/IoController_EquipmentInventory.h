#pragma once
#include "game/persistence/JsonDatasConverter.h"

namespace orvo {

// A working copy of the stored inventory set. Every change reloads it from the store first, so two
// copies never overwrite each other's items.
class IoController_EquipmentInventory {
public:
    EquipmentsIDSet equipmentsInInventory;

    void updateInventoryCollectionFromDisc();
    // Reload, add unless owned, save (also when nothing was added). Only equipment items are owned:
    // gem, skillPoint and none are refused with a log line and nothing is written.
    void setEquipmentIntoInventory(EquipmentsID id);
    // An empty set deletes the key: the array is never stored empty.
    void saveInventoryDatasToDisc();
    // The working copy stays as it was until the next reload.
    void cleanInventoryForeverFromDisc();
    const EquipmentsIDSet& getEquipmentsInInventory() const { return equipmentsInInventory; }
};

} // namespace orvo
