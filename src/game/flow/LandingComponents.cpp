/*
 * Registers the landing scene's component types under text names, each with the methods that can
 * be reached by name. The quoted names do not follow a rename in C++, so whatever refers to them
 * by text has to be changed along with them. Static functions such as closeThis are registered the
 * same way as member functions.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/flow/IntroduceController.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/LoadingCircle.h"
#include "game/flow/SceneController.h"

namespace orvo {

// The landing scene: packages, ad gate, spinner, introduction, scene changes.
void registerLandingComponents() {
    // startGame is registered beside showAD, so the gate can also be passed by name without an
    // advertisement.
    defineComponent<LandingPageController>("LandingPageController")
        .method("showAD", &LandingPageController::showAD)
        .method("startGame", &LandingPageController::startGame);
    defineComponent<LoadingCircle>("LoadingCircle")
        .method("startThis", &LoadingCircle::startThis)
        .method("stopThis", &LoadingCircle::stopThis);
    defineComponent<IntroduceController>("IntroduceController")
        .method("forwardBtn", &IntroduceController::forwardBtn)
        .method("backBtn", &IntroduceController::backBtn)
        .method("enTogButton", &IntroduceController::enTogButton)
        .method("closeThis", &IntroduceController::closeThis);
    defineComponent<SceneController>("SceneController")
        .method("changeToMainScene", &SceneController::changeToMainScene)
        .method("changeToPlayScene", &SceneController::changeToPlayScene)
        .method("changeToKingdomScene", &SceneController::changeToKingdomScene)
        .method("changeToLearnSkillScene", &SceneController::changeToLearnSkillScene)
        .method("changeToRoleChoiceScene", &SceneController::changeToRoleChoiceScene);
}

} // namespace orvo
