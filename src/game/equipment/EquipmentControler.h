#pragma once
#include "engine/core/Component.h"
#include "game/equipment/EquipmentsTotalData.h"

namespace orvo {

// The equipment page of the learning scene. Its inventory and wearing logic sits in the nested
// static Action, which the loot manager uses as well.
class EquipmentControler : public Component {
public:
    class Action {
    public:
        // The plain sum of the bonuses of everything worn, read from the store (not from the
        // page's own map), so it always reflects what was last written. Nothing is capped.
        static EquipmentsTotalData wear_getTotalAttributeFromEquipment();
    };
};

} // namespace orvo
