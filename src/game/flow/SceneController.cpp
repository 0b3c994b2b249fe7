/*
 * Starts the spinner, runs one of LandingPageController's loaders and hands the resulting
 * operation back to the caller. The five public changes differ only in the loader they pass to
 * changeWith. The spinner is stopped here only for a load that has already failed on return; a
 * later end is not watched here.
 */
#include "game/flow/SceneController.h"

#include "engine/core/SceneManager.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/LoadingCircle.h"

namespace orvo {

namespace {
// The result is dereferenced unchecked, so a loader must return an operation even when it fails.
std::shared_ptr<AsyncOperation> changeWith(std::shared_ptr<AsyncOperation> (*loader)()) {
    LoadingCircle::startThis();
    auto load = loader();
    // Nothing is coming: the spinner would turn for ever over the failure's text.
    if (load->failed()) LoadingCircle::stopThis();
    return load;
}
} // namespace

std::shared_ptr<AsyncOperation> SceneController::changeToMainScene() {
    return changeWith(&LandingPageController::loadFirstScene);
}
std::shared_ptr<AsyncOperation> SceneController::changeToPlayScene() {
    return changeWith(&LandingPageController::loadPlayScene);
}
std::shared_ptr<AsyncOperation> SceneController::changeToKingdomScene() {
    return changeWith(&LandingPageController::loadKingdomScene);
}
std::shared_ptr<AsyncOperation> SceneController::changeToLearnSkillScene() {
    return changeWith(&LandingPageController::loadAttrScene);
}
std::shared_ptr<AsyncOperation> SceneController::changeToRoleChoiceScene() {
    return changeWith(&LandingPageController::loadSelectScene);
}

} // namespace orvo
