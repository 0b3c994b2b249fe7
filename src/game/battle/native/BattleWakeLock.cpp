#include "game/battle/BattleWakeLock.h"

namespace orvo {

void setBattleWakeLock(bool) {}

} // namespace orvo
