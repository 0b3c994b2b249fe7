/*
 * Keeps one process-wide record of what the game asked of the device and passes requests on to
 * whatever callbacks are installed. A request is recorded before its callback is looked up, so the
 * getters answer even without a backend.
 */
#include "engine/core/Application.h"

#include "engine/core/Debug.h"

namespace orvo {
namespace {
struct State {
    Application::Backend backend;
    bool quitRequested = false;
    bool awake = false;
    std::string lastUrl;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void Application::quit() {
    state().quitRequested = true;
    if (state().backend.quit) state().backend.quit();
}
bool Application::isQuitRequested() { return state().quitRequested; }

bool Application::openURL(const std::string& url) {
    state().lastUrl = url;
    Debug::log("open url: " + url);
    return state().backend.openUrl ? state().backend.openUrl(url) : false;
}

void Application::setKeepScreenAwake(bool on) {
    state().awake = on;
    if (state().backend.keepScreenAwake) state().backend.keepScreenAwake(on);
}
bool Application::keepScreenAwake() { return state().awake; }
const std::string& Application::lastOpenedUrl() { return state().lastUrl; }

void Application::installBackend(Backend backend) { state().backend = std::move(backend); }
void Application::reset() {
    // The backend is moved out and back because the reset wipes the whole state but must leave the
    // callbacks installed.
    Backend keep = std::move(state().backend);
    state() = State{};
    state().backend = std::move(keep);
}

} // namespace orvo
