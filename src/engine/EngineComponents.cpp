/*
 * Runs the five folder registrations in a fixed order on the first call; a static flag makes later
 * calls return at once.
 */
#include "engine/EngineComponents.h"

namespace orvo {

void registerEngineComponents() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerUiComponents();
    registerAnimComponents();
    registerAudioComponents();
    registerRenderComponents();
    registerVideoComponents();
}

} // namespace orvo
