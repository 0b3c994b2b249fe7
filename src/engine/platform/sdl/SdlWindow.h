#pragma once
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace orvo {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "ORVO";
};

// The game's window and its renderer: resizable, full screen on request (F11 or Alt+Enter
// toggles), never larger than the desktop's usable area, with the game's icon; drawing with the
// graphics card when there is one and in software otherwise.
class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // False, with the reason in error, when no window can be made.
    bool open(const WindowOptions& options, std::string& error);
    void toggleFullscreen();
    bool fullscreen() const;
    // Minimised or hidden: nothing is drawn and the game clock stands still.
    bool paused() const;
    // The display's refresh rate, 60 when it does not say.
    int refreshRate() const;

    Vec2 sizeInPoints() const;
    Vec2 sizeInPixels() const;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace orvo
