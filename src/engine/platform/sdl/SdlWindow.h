#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace orvo {

// How the window draws. Automatic takes the graphics card, unless its OpenGL is a rasteriser
// running on the processor (llvmpipe, softpipe, SwiftShader): SDL's software renderer draws the
// game for less there, in time and in memory.
enum class RendererChoice { Automatic, Software, Accelerated };

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "ORVO";
    RendererChoice renderer = RendererChoice::Automatic;
    // Where a display's rasteriser on the processor is remembered (see RendererVerdict); empty
    // asks OpenGL at every start.
    std::filesystem::path rendererNote;
    // A recorded run watched: before each shown frame it queues the frame's input and returns its
    // duration. The player's own input then reaches no scene; the window's events only resize,
    // toggle full screen or close it.
    std::function<float()> watch;
};

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the processor.
bool isProcessorRasteriser(const std::string& glRenderer);

// The game's window and its renderer: resizable, full screen on request (F11 or Alt+Enter
// toggles), never larger than the desktop's usable area, with the game's icon; drawing as
// WindowOptions::renderer chooses, in software when the graphics card cannot draw at all.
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
    // The renderer chosen and why, as the log says it.
    const std::string& rendererChoice() const { return rendererChoice_; }

private:
    bool createRenderer(const WindowOptions& options, std::string& error);
    bool createSoftwareRenderer(const std::string& why, std::string& error);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererChoice_;
};

} // namespace orvo
