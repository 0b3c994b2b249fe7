#include "game/flow/CloseAppManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/GamePause.h"
#include "game/flow/SceneController.h"

namespace orvo {

void CloseAppManager::describe(Fields& f) {
    f.field("nowPage", nowPage, enumNames<pageControl>());
    f.field("infoPage", infoPage);
}

void CloseAppManager::start() {
    if (infoPage) infoPage->setActive(false);
}

void CloseAppManager::update() {
    if (!Input::getKeyUp(Key::Back)) return;
    // Between a boss's death and the next boss the battle is busy with the chest.
    if (BattleFieldController::isNowEnemyDead()) return;
    if (!infoPage) return;
    infoPage->setActive(true);
    // The fight waits for the answer.
    if (GamePause* pause = GamePause::current()) pause->holdForQuestion();
}

void CloseAppManager::infoPageOK() {
    // Both main and other fall through to quitting; only play leads back to the kingdom.
    if (nowPage == pageControl::play) SceneController::changeToKingdomScene();
    else Application::quit();
}

void CloseAppManager::infoPageCancel() {
    if (infoPage) infoPage->setActive(false);
    if (GamePause* pause = GamePause::current()) pause->releaseQuestion();
}

} // namespace orvo
