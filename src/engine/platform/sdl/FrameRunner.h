#pragma once
#include <functional>

namespace orvo {

// Calls `frame` once per display frame until it returns false. On the desktop this is a plain
// loop that returns at the end and the caller paces each frame; in the browser the page calls it
// once per animation frame and runFrames never returns, so everything `frame` refers to must stay
// where it is (the caller's stack frame is kept as it was).
void runFrames(const std::function<bool()>& frame);

// True where the frames already come at the display's rate (the browser's animation frames): the
// caller then neither waits for a frame's turn nor sleeps while paused.
bool framesArePaced();

} // namespace orvo
