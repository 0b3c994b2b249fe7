/*
 * Runs frames back to back until the callback returns false.
 */
#include "engine/platform/sdl/FrameRunner.h"

namespace orvo {

void runFrames(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

bool framesArePaced() { return false; }

} // namespace orvo
