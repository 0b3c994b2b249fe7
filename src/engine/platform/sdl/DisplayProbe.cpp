#include "engine/platform/sdl/DisplayProbe.h"

#include <SDL.h>

namespace orvo {

bool findDisplay(std::string& error) {
    constexpr const char* kNoDisplay = "no display found; run with --headless or under xvfb-run";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool shows = !(name == "offscreen" || name == "dummy") || (chosen && *chosen);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!shows) error = kNoDisplay;
    return shows;
}

} // namespace orvo
