#pragma once
#include <map>

#include "game/equipment/EquipmentInstance.h"

namespace orvo {

// What is worn, by slot; a slot with nothing worn is absent.
using WornEquipmentMap = std::map<EquipmentType, EquipmentInstance>;

// The worn items as the seven slot keys store them.
class IoController_WearedEquipment {
public:
    // A new map read from the store and the live catalog. A key whose text is not exactly a
    // catalog item's text id, or names an item of another slot, leaves its slot empty.
    static WornEquipmentMap getUsedEquipmentCollectionFromDisc();
    // Writes every slot present in the map with that slot's setter; other slots are not touched.
    static void setDataToDisc(const WornEquipmentMap& worn);
};

} // namespace orvo
