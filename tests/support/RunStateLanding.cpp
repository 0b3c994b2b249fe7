/*
 * Puts the landing area back by calling each flow class's own static reset in turn, with the
 * release configuration reset last.
 */
#include "game/flow/IntroduceController.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/LoadingCircle.h"
#include "game/flow/ReleaseConfig.h"
#include "game/flow/SceneController.h"
#include "support/RunState.h"

namespace orvo::test {

void resetLandingState() {
    LandingPageController::resetStatics();
    LoadingCircle::resetStatics();
    IntroduceController::resetStatics();
    SceneController::resetStatics();
    ReleaseConfig::reset();
}

} // namespace orvo::test
