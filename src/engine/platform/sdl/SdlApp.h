#pragma once
#include "engine/platform/sdl/SdlWindow.h"

namespace orvo {

// Runs the active scene in a window until the player or the game quits: events to input, one
// FrameLoop step per frame with the measured frame time, then the frame is drawn and shown.
// Returns the process exit code (non-zero when no window could be opened).
int runWindowed(const WindowOptions& options);

} // namespace orvo
