#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"

namespace orvo {

void registerEquipmentComponents() {
    defineComponent<Equipment>("Equipment");
    defineComponent<EquipmentManager>("EquipmentManager")
        .method("addOneGem", &EquipmentManager::addOneGem)
        .method("addOneSkillPoint", &EquipmentManager::addOneSkillPoint)
        .method("cleanWearedAndUnWearedAllItemOfInventory", &EquipmentManager::cleanWearedAndUnWearedAllItemOfInventory);
}

} // namespace orvo
