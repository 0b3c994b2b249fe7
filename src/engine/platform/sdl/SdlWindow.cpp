/*
 * Opens the window, settles which SDL renderer draws in it, and answers questions about its size
 * and state. open makes the window first, since createRenderer needs it; that either goes straight
 * to software, on request or on a remembered verdict, or makes an accelerated renderer and looks
 * at its OpenGL name before keeping it. Each path that succeeds leaves its reason in
 * rendererChoice_. The size and state queries also work before open, when both pointers are null.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/platform/sdl/RendererVerdict.h"
#include "engine/resources/Picture.h"
#include "engine/resources/Resources.h"

namespace orvo {
namespace {

// The requested size, made to fit the desktop's usable area (a title bar off-screen cannot be
// grabbed). Without a display to ask, the request stands.
void fitToDesktop(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const int reserveForTitleBar = 40;
    width = std::min(width, usable.w);
    // On a usable area of 1366x728, a request for 1280x720 becomes 1280x688. The floor of 180
    // matches the window's minimum height set in open.
    height = std::min(height, std::max(180, usable.h - reserveForTitleBar));
}

void setIcon(SDL_Window* window) {
    const Picture* icon = Resources::picture("icon/orvo");
    if (!icon) return;
    if (SDL_Surface* surface = icon->surfaceAt(128, 128)) SDL_SetWindowIcon(window, surface);
}

// GL_RENDERER of the renderer's OpenGL context, current right after SDL made it; empty when the
// renderer is not OpenGL.
std::string openGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // rfind from position 0 is a prefix test, so "opengles2" passes as well as "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up at run time, so the program need not link against OpenGL; a failed
    // lookup gives an empty name.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// The display the window is on, as far as a later start can tell it is the same one.
std::string displayName() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // A non-empty WAYLAND_DISPLAY wins over DISPLAY. With the x11 driver and only DISPLAY=":0"
    // set, this gives "x11 :0". The note is written and compared with this same string, so
    // changing its form makes existing notes miss.
    return std::string(driver ? driver : "") + " " + (wayland && *wayland ? wayland : x11 ? x11 : "");
}

std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
}

} // namespace

bool isProcessorRasteriser(const std::string& glRenderer) {
    std::string lower(glRenderer);
    // Lower-casing lets "SwiftShader" match "swiftshader". The unsigned char parameter keeps bytes
    // above 127 from reaching tolower as negative values, which is undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

SdlWindow::~SdlWindow() {
    // The renderer draws into the window, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const WindowOptions& o, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = o.width, height = o.height;
    // Desktop full screen takes the desktop's own size, so only a windowed request is fitted.
    if (!o.fullscreen) fitToDesktop(width, height);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    setIcon(window_);
    SDL_SetWindowMinimumSize(window_, 320, 180);
    // Scaled pictures are filtered smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    return createRenderer(o, error);
}

bool SdlWindow::createRenderer(const WindowOptions& o, std::string& error) {
    const RendererChoice choice = o.renderer;
    if (choice == RendererChoice::Software) return createSoftwareRenderer("asked for", error);
    // Only an automatic choice reads, writes or removes the note; a renderer asked for by name
    // leaves it as it is.
    const bool remembers = choice == RendererChoice::Automatic && !o.rendererNote.empty();
    const RendererVerdict verdict(o.rendererNote);
    if (remembers) {
        std::string problem;
        const std::string remembered = verdict.rememberedRasteriser(displayName(), problem);
        // A malformed note only warns: remembered is empty then, and OpenGL is asked below.
        if (!problem.empty()) Debug::logWarning(problem);
        if (!remembered.empty())
            return createSoftwareRenderer("OpenGL drew on the processor (" + remembered + ") when asked within the day",
                                          error);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) return createSoftwareRenderer(std::string("no accelerated renderer: ") + SDL_GetError(), error);
    const std::string gl = openGlRendererName(renderer_);
    if (choice == RendererChoice::Automatic && isProcessorRasteriser(gl)) {
        // SDL allows one renderer per window, so this one must go before the software one is made.
        // gl is a copy and outlives the context it came from.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (remembers && !verdict.remember(displayName(), gl))
            Debug::logWarning(verdict.file().string() + " cannot be written; OpenGL is asked again at the next start");
        return createSoftwareRenderer("OpenGL draws on the processor (" + gl + ")", error);
    }
    // The accelerated renderer stays, so a note left from an earlier start no longer holds.
    if (remembers) verdict.forget();
    rendererChoice_ = "accelerated (" + rendererName(renderer_) + (gl.empty() ? "" : " on " + gl) +
                      (choice == RendererChoice::Accelerated ? ", asked for" : "") + ")";
    return true;
}

// The window's pixels are handed to the display as they are: framebuffer acceleration would put
// them through an OpenGL texture, the very cost the software renderer is chosen to avoid.
bool SdlWindow::createSoftwareRenderer(const std::string& why, std::string& error) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    rendererChoice_ = "software (" + why + ")";
    return true;
}

bool SdlWindow::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so the whole mask
    // is compared; a non-zero test would also accept real full screen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::toggleFullscreen() {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::paused() const {
    return !window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    // SDL answers a negative index when it cannot tell the display; the first display is asked
    // then.
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    // A rate of 144 is kept, while 0, SDL's value for unspecified, falls outside 24 to 500 and
    // becomes 60.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 24 &&
        mode.refresh_rate <= 500)
        return mode.refresh_rate;
    return 60;
}

Vec2 SdlWindow::sizeInPoints() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::sizeInPixels() const {
    int w = 0, h = 0;
    // Asked of the renderer, not the window: on a high-density screen 1280 points may be 2560
    // pixels. Without a renderer the size is zero.
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

} // namespace orvo
