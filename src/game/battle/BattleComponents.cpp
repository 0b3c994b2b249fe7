#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/battle/ChangeBack.h"
#include "game/battle/RankAndTime.h"
#include "game/battle/StageDemoDriver.h"
#include "game/battle/UIController.h"

namespace orvo {

void registerBattleComponents() {
    // Early (order -100), so the HUD is published before the fighters' first frames use it.
    defineComponent<UIController>("UIController")
        .order(-100)
        .method("setHeroLvImg", &UIController::setHeroLvImg)
        .method("setBossLvImg", &UIController::setBossLvImg)
        .method("herLife", &UIController::herLife)
        .method("showReStart", static_cast<void (*)()>(&UIController::showReStart))
        .method("setHeroLifeBar", &UIController::setHeroLifeBar)
        .method("setBossLifeBar", &UIController::setBossLifeBar)
        .method("setHeroEnergyBar", &UIController::setHeroEnergyBar)
        .method("setBossEnergyBar", &UIController::setBossEnergyBar);
    defineComponent<RankAndTime>("RankAndTime")
        .order(-100)
        .method("showRank", &RankAndTime::showRank)
        .method("stopTime", &RankAndTime::stopTime);
    defineComponent<ChangeBack>("ChangeBack")
        .order(-100)
        .method("startCityBackground", &ChangeBack::startCityBackground)
        .method("startFireBackground", &ChangeBack::startFireBackground)
        .method("startIceBackground", &ChangeBack::startIceBackground);
    defineComponent<StageDemoDriver>("StageDemoDriver").method("reStartBtn", &StageDemoDriver::reStartBtn);
}

} // namespace orvo
