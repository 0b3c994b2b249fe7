/*
 * Puts the kingdom area back by handing over to its controller's own static reset.
 */
#include "support/RunState.h"

#include "game/flow/KingdomController.h"

namespace orvo::test {

void resetKingdomState() { KingdomController::resetStatics(); }

} // namespace orvo::test
