/*
 * Registers the menu components under text names, together with the methods that can be called by
 * name. Nothing is registered until registerMenuComponents runs.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/flow/ChioceHero.h"
#include "game/flow/CloseAppManager.h"
#include "game/flow/MainSceneController.h"

namespace orvo {

// The main menu, hero choice and the back-key question.
void registerMenuComponents() {
    // The strings are independent of the C++ names, so renaming a method does not rename its
    // entry. closeShowInfo is private and is reached through the two panel buttons listed here.
    defineComponent<MainSceneController>("MainSceneController")
        .method("pushPlayBtn", &MainSceneController::pushPlayBtn)
        .method("pushLearnBtn", &MainSceneController::pushLearnBtn)
        .method("pushRePlayBtn", &MainSceneController::pushRePlayBtn)
        .method("showInfoReplayOkBtn", &MainSceneController::showInfoReplayOkBtn)
        .method("closeShowInfoCancelBtn", &MainSceneController::closeShowInfoCancelBtn);
    // The type and its string share the spelling "ChioceHero"; correcting only one of them would
    // leave the code and the registered name different.
    defineComponent<ChioceHero>("ChioceHero")
        .method("selectHeroForBtn", &ChioceHero::selectHeroForBtn)
        .method("selectJobForBtn", &ChioceHero::selectJobForBtn)
        .method("selectHero", &ChioceHero::selectHero)
        .method("selectJobs", &ChioceHero::selectJobs)
        .method("createNewPlayer", &ChioceHero::createNewPlayer)
        .method("choiceKnight", &ChioceHero::choiceKnight)
        .method("choiceFighter", &ChioceHero::choiceFighter);
    defineComponent<CloseAppManager>("CloseAppManager")
        .method("infoPageOK", &CloseAppManager::infoPageOK)
        .method("infoPageCancel", &CloseAppManager::infoPageCancel);
}

} // namespace orvo
