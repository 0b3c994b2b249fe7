#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/ChangeBack.h"
#include "game/battle/FirstBattleHint.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/GamePause.h"
#include "game/battle/KeyButton.h"
#include "game/battle/PotionController.h"
#include "game/battle/RankAndTime.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/UIController.h"
#include "game/battle/VsBtnKeepPressHelper.h"

namespace orvo {

void registerBattleComponents() {
    // Keys press their buttons before any other frame step, as a tap does from the event system;
    // the pause comes after them, so the key that ends a pause presses nothing.
    defineComponent<KeyButton>("KeyButton").order(-200);
    defineComponent<GamePause>("GamePause")
        .order(-190)
        .method("pause", &GamePause::pause)
        .method("resume", &GamePause::resume);
    defineComponent<VsBtnKeepPressHelper>("VsBtnKeepPressHelper")
        .order(-150)
        .method("updateRoleSpeed", &VsBtnKeepPressHelper::updateRoleSpeed);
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
    // The chest releases the fight in its own frame step; the battle controller, later in the same
    // frame, brings on the next boss.
    defineComponent<FullEnergy>("FullEnergy")
        .order(-50)
        .method("startFullEnergyAtcion", &FullEnergy::startFullEnergyAtcion)
        .method("stopAction", &FullEnergy::stopAction);
    defineComponent<TreasureBox>("TreasureBox")
        .order(-50)
        .method("pointEnterBox", &TreasureBox::pointEnterBox)
        .method("pointUpBox", &TreasureBox::pointUpBox)
        .method("initThis", &TreasureBox::initThis)
        .method("playFireWorkParticles", &TreasureBox::playFireWorkParticles)
        .method("startThis", static_cast<void (TreasureBox::*)()>(&TreasureBox::startThis))
        .method("setTheBossTreasure", &TreasureBox::setTheBossTreasure)
        .method("readyStartBossFightingTimer", &TreasureBox::readyStartBossFightingTimer)
        .method("startBossFighting", &TreasureBox::startBossFighting);
    defineComponent<FirstBattleHint>("FirstBattleHint")
        .order(0)
        .method("attackPressed", &FirstBattleHint::attackPressed)
        .method("lifePressed", &FirstBattleHint::lifePressed)
        .method("energyPressed", &FirstBattleHint::energyPressed);
    defineComponent<PotionController>("PotionController")
        .order(0)
        .method("btnAction", &PotionController::btnAction)
        .method("updatePotionNum", &PotionController::updatePotionNum)
        .method("firstPlayAction", &PotionController::firstPlayAction);
    // After the bosses (their first frame hides their figures before boss 1 is shown) and the chest.
    defineComponent<BattleFieldController>("BattleFieldController")
        .order(0)
        .method("atkBtn", &BattleFieldController::atkBtn)
        .method("lifeBtn", &BattleFieldController::lifeBtn)
        .method("energyBtn", &BattleFieldController::energyBtn)
        .method("reStartBtn", &BattleFieldController::reStartBtn);
}

} // namespace orvo
