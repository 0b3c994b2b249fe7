#include "engine/platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Notice.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/sdl/FrameClock.h"
#include "engine/platform/sdl/FrameRunner.h"
#include "engine/platform/sdl/DisplayProbe.h"
#include "engine/platform/sdl/PageHooks.h"
#include "engine/platform/sdl/ProcessAge.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SmallPictures.h"
#include "engine/ui/Canvas.h"

namespace orvo {
namespace {

void installApplicationBackend() {
    Application::Backend b;
    b.quit = [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    };
    // The browser is asked through SDL, never through a shell.
    b.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    b.keepScreenAwake = [](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); };
    Application::installBackend(std::move(b));
}

// Window events that are not input. Returns false when the run should end.
bool handleWindowEvent(const SDL_Event& e, SdlWindow& window) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                              (e.key.keysym.mod & KMOD_ALT);
        if (e.key.keysym.sym == SDLK_F11 || altEnter) window.toggleFullscreen();
    }
    return true;
}

// SDL falls back to drivers that show nothing when there is no display; a player would wait for
// a window that never comes.
// What the frames work on. Held on the heap: in the browser the frames run on after runWindowed
// has returned to the page, and its stack is reused.
struct Frames {
    explicit Frames(SdlWindow& shown)
        : window(shown), renderer(shown.renderer()), clock(SDL_GetPerformanceFrequency()),
          // The loop waits for each frame's turn at the display's rate. A renderer that claims vsync
          // may not wait (a virtual display, some drivers); with real vsync the wait is nothing.
          pacer(SDL_GetPerformanceFrequency(), shown.refreshRate()) {}

    SdlWindow& window;
    SdlRenderer renderer;
    SdlInput input;
    FrameClock clock;
    FramePacer pacer;
    bool running = true;
    long framesShown = 0;
    bool firstWholeFrameLogged = false;
    bool everyPictureMadeLogged = false;
    // Set by losing the focus, not read from the window's flags: without a window manager
    // (a virtual display) a window may never be given the focus at all.
    bool away = false;
};

void waitForTurn(FramePacer& pacer) {
    const std::uint64_t wait = pacer.waitBefore(SDL_GetPerformanceCounter());
    const std::uint64_t ms = wait * 1000 / SDL_GetPerformanceFrequency();
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

} // namespace

void showFatalError(const std::string& text) {
    if (showOnPage(text)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ORVO", text.c_str(), nullptr);
}

int runWindowed(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::logError(std::string(kNoDisplay) + " (" + SDL_GetError() + ")");
        return 1;
    }
    if (!videoDriverShows()) {
        Debug::logError(kNoDisplay);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    {
        const auto shown = std::make_unique<SdlWindow>();
        std::string error;
        if (!shown->open(options, error)) {
            Debug::logError(error);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 1;
        }
        Debug::log("renderer: " + shown->rendererChoice());
        installApplicationBackend();
        SDL_DisableScreenSaver();
        SDL_StartTextInput();
        // Gamepads are welcome but not needed: without the subsystem the keyboard and touch remain.
        const bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!pads) Debug::log(std::string("no gamepad support: ") + SDL_GetError());
        AudioDevice::openDefaultInBackground();  // a slow or missing card must not hold up the first frame
        Haptics::install(Haptics::openDefault());

        // A tap on the notice band takes away the notices the player may dismiss.
        FrameLoop::addSystemBeforeScene("notice taps", [] {
            for (const PointerEvent& e : Input::pointerEvents())
                if (e.kind == PointerEvent::Kind::Down)
                    Notice::tapAt(Letterbox::fit(Input::screenSize()).toReference(e.position));
        });
        listenToPage();
        TextureCache::boundInTheBrowser();  // the page has no thread to make pictures on

        // Pictures not kept on disk yet are made on other cores, the small ones standing in.
        SmallPictures::useFolder(SmallPictures::besideResources(Resources::root()));
        TextureCache::makeInTheBackgroundFromNowOn();
        const auto held = std::make_unique<Frames>(*shown);
        const auto frame = [&frames = *held, watch = options.watch]() -> bool {
            auto& [window, renderer, input, clock, pacer, running, framesShown, firstWholeFrameLogged,
                   everyPictureMadeLogged, away] = frames;
            if (!running || Application::isQuitRequested()) {
                Debug::log("window closed after " + std::to_string(framesShown) + " frames");
                leavePage();
                return false;
            }
            input.setSizes(window.sizeInPoints(), window.sizeInPixels());
            for (SDL_Event e; SDL_PollEvent(&e);) {
                running = handleWindowEvent(e, window) && running;
                if (watch) continue;
                if (e.type == SDL_WINDOWEVENT &&
                    (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED))
                    input.releaseAll();  // a held button must not stay held while the player is away
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    Input::queueFocusLost();
                    away = true;
                }
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) away = false;
                input.handle(e);
            }
            if (!watch) Input::setScreenSize(window.sizeInPixels());
            const bool paused = window.paused();
            // Another window has the player: no game time passes, as when minimised.
            const float measured = clock.next(SDL_GetPerformanceCounter(), paused || away);
            FrameLoop::step(watch ? watch() : measured);  // a watch plays every frame its run had
            if (paused) {
                if (!framesArePaced()) SDL_Delay(50);  // nothing is shown; do not spin
                return true;
            }
            if (Scene* scene = SceneManager::activeScene()) renderer.render(*scene);
            if (!framesArePaced()) waitForTurn(pacer);
            SDL_RenderPresent(window.renderer());
            ++framesShown;
            const bool whole = renderer.textures().picturesHeldBack() == 0;
            // The first frame that holds back none of its pictures, as the page counts its first frame;
            // a picture drawn from its small raster while the full one is made is drawn.
            if (whole && !firstWholeFrameLogged) {
                firstWholeFrameLogged = true;
                Debug::log("first frame drawn after " + std::to_string(processAgeMs()) + " ms");
            }
            if (whole && firstWholeFrameLogged && !everyPictureMadeLogged &&
                renderer.textures().picturesStandingIn() == 0) {
                everyPictureMadeLogged = true;
                Debug::log("every picture drawn at its size after " + std::to_string(processAgeMs()) + " ms");
            }
            framePresented(whole);
            return true;
        };
        runFrames(frame);
        FrameLoop::removeSystem("notice taps");
        AudioDevice::close();
        SceneManager::unloadAll();  // components go while the window and fonts still exist
        Application::installBackend({});
        held->input.closeAllPads();
        if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (TTF_WasInit()) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

} // namespace orvo
