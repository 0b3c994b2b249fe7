#pragma once

namespace orvo {

// Asks the device to keep the screen lit while a fight runs (the page's screen wake lock in the
// browser). The desktop keeps its screen awake for the whole run, so there it does nothing.
void setBattleWakeLock(bool on);

} // namespace orvo
