/*
 * Registers the equipment components under text names, together with the methods that can be
 * reached by name. Equipment gets a name but no methods.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentControler.h"
#include "game/equipment/EquipmentManager.h"

namespace orvo {

// The strings are separate from the C++ names: renaming a method leaves its string as it was, and
// whatever refers to the string matches only while it stays unchanged.
void registerEquipmentComponents() {
    defineComponent<Equipment>("Equipment");
    defineComponent<EquipmentManager>("EquipmentManager")
        .method("addOneGem", &EquipmentManager::addOneGem)
        .method("addOneSkillPoint", &EquipmentManager::addOneSkillPoint)
        .method("cleanWearedAndUnWearedAllItemOfInventory", &EquipmentManager::cleanWearedAndUnWearedAllItemOfInventory);
    // selectTargetSlotEquipment is the one method here with an argument, the int slot index; the
    // others take none.
    defineComponent<EquipmentControler>("EquipmentControler")
        .method("pushOpenEqPageBtn", &EquipmentControler::pushOpenEqPageBtn)
        .method("pushBackToSkillPageBtn", &EquipmentControler::pushBackToSkillPageBtn)
        .method("selectTargetSlotEquipment", &EquipmentControler::selectTargetSlotEquipment)
        .method("nextPage", &EquipmentControler::nextPage)
        .method("pushWaerEquipmentBtn", &EquipmentControler::pushWaerEquipmentBtn)
        .method("pushOpenUseMagicGemPlateBtn", &EquipmentControler::pushOpenUseMagicGemPlateBtn)
        .method("pushCancelAndCloseMagicGemPlateBtn", &EquipmentControler::pushCancelAndCloseMagicGemPlateBtn)
        .method("pushOKToUseMagicGemBtn", &EquipmentControler::pushOKToUseMagicGemBtn)
        .method("pushTheResultConfirmBtn", &EquipmentControler::pushTheResultConfirmBtn);
}

} // namespace orvo
