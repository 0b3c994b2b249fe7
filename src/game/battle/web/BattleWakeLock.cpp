// The page holds the screen wake lock (web/phone.js); without the page (the tests under node)
// nothing is asked.
#include "game/battle/BattleWakeLock.h"

#include <emscripten/emscripten.h>

EM_JS(void, orvo_battle_wake_lock, (int on), {
    var phone = (typeof window !== 'undefined' ? window : globalThis).orvoPhone;
    if (phone && phone.battleAwake) phone.battleAwake(!!on);
});

namespace orvo {

void setBattleWakeLock(bool on) { orvo_battle_wake_lock(on ? 1 : 0); }

} // namespace orvo
