/*
 * Starts SDL's video briefly to learn which driver it picks, then judges by that driver's name.
 */
#include "engine/platform/sdl/DisplayProbe.h"

#include <SDL.h>

namespace orvo {

bool videoDriverShows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    return !(name == "offscreen" || name == "dummy") || (chosen && *chosen);
}

bool findDisplay(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
        return false;
    }
    // Asked before the subsystem is shut down, since SDL has no current driver afterwards.
    const bool shows = videoDriverShows();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!shows) error = kNoDisplay;
    return shows;
}

} // namespace orvo
