#pragma once
#include <string>

namespace orvo {

// Whether a window could be shown: SDL's video starts on a driver that shows something (not one of
// the offscreen or dummy drivers SDL falls back to without a display, unless SDL_VIDEODRIVER asks
// for one). Looked at before the game touches any file, so a start that cannot show anything
// leaves nothing behind. False with the reason in `error`.
bool findDisplay(std::string& error);

// With SDL's video started: whether its driver shows something (the rule findDisplay applies).
bool videoDriverShows();

// What a start without a display is told.
inline constexpr const char* kNoDisplay = "no display found; run with --headless or under xvfb-run";

} // namespace orvo
