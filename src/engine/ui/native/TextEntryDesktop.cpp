// On the desktop the keyboard types into the game itself; the input method is only told where the
// field lies, so its candidate window opens beside it and not in a corner of the screen.
#include <SDL.h>

#include <cmath>

#include "engine/ui/TextEntryBridge.h"

namespace orvo {
namespace {

class DesktopTextEntry : public PlatformTextEntry {
public:
    void began(const TextEntryState& state) override { place(state.onScreen); }
    void changed(const TextEntryState&) override {}
    void moved(const Rect& onScreen) override { place(onScreen); }
    void ended() override {}

private:
    // Without a window (headless runs, tests) there is nothing to tell.
    static void place(const Rect& onScreen) {
        SDL_Window* window = SDL_GetKeyboardFocus();
        if (!window) return;
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        SDL_Rect rect{static_cast<int>(std::lround(onScreen.x * static_cast<float>(width))),
                      static_cast<int>(std::lround(onScreen.y * static_cast<float>(height))),
                      static_cast<int>(std::lround(onScreen.w * static_cast<float>(width))),
                      static_cast<int>(std::lround(onScreen.h * static_cast<float>(height)))};
        SDL_SetTextInputRect(&rect);
    }
};

} // namespace

PlatformTextEntry& builtInTextEntry() {
    static DesktopTextEntry entry;
    return entry;
}

} // namespace orvo
