/*
 * Finds a boss's row in the active balance; 0 gives row 1, 12 gives row 11.
 */
#include "game/bosses/BossTable.h"

#include <algorithm>

#include "game/balance/Balance.h"

namespace orvo {

const BossRow& bossRow(int bossNumber) {
    return Balance::active().bosses[static_cast<std::size_t>(std::clamp(bossNumber, 1, kBossCount) - 1)];
}

} // namespace orvo
