#pragma once
#include <string>

#include "engine/platform/sdl/SdlWindow.h"

namespace orvo {

// Runs the active scene in a window until the player or the game quits: events to input, one
// FrameLoop step per frame with the measured frame time, then the frame is drawn and shown.
// Returns the process exit code (non-zero when no window could be opened).
int runWindowed(const WindowOptions& options);

// A start-up error the player must see even when the game was started from a launcher, where
// standard error goes nowhere. Does nothing when no box can be shown.
void showFatalError(const std::string& text);

} // namespace orvo
