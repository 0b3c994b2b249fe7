/*
 * Puts the menu area back through the main scene controller's own static reset.
 */
#include "support/RunState.h"

#include "game/flow/MainSceneController.h"

namespace orvo::test {

void resetMenuState() { MainSceneController::resetStatics(); }

} // namespace orvo::test
