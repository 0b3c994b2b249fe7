/*
 * Puts the town area back by resetting the learning scene's statics, then the equipment's.
 */
#include "support/RunState.h"

#include "game/equipment/EquipmentControler.h"
#include "game/flow/LearningScene.h"

namespace orvo::test {

void resetTownState() {
    LearningScene::resetStatics();
    EquipmentControler::resetStatics();
}

} // namespace orvo::test
