// The page's side of these is web/phone.js (window.orvoPhone) and the problem cover of
// web/shell.html (window.orvoPage.show).
#include "engine/platform/sdl/PageHooks.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Input.h"
#include "engine/core/Notice.h"
#include "engine/core/SceneManager.h"

EM_JS(int, orvo_page_show_problem, (const char* text), {
    var page = (typeof window !== 'undefined' ? window : globalThis).orvoPage;
    if (!page || !page.show) return 0;
    page.show(UTF8ToString(text));
    return 1;
});

EM_JS(void, orvo_page_listen, (), {
    var phone = (typeof window !== 'undefined' ? window : globalThis).orvoPhone;
    if (phone && phone.gameListens) phone.gameListens();
});

// The first frame that shows everything it holds: the page's start is over (its cover goes).
EM_JS(void, orvo_page_whole_frame, (), {
    var stats = (typeof window !== 'undefined' ? window : globalThis).orvoStats;
    if (!stats || stats.wholeFrameMs) return;
    stats.wholeFrameMs = performance.now();  // since the page was opened
    if (stats.onFirstFrame) stats.onFirstFrame();
});

EM_JS(void, orvo_page_quit, (), {
    var phone = (typeof window !== 'undefined' ? window : globalThis).orvoPhone;
    if (phone && phone.quit) phone.quit();
});

// Called by the page.
extern "C" {

// The phone's back key (the browser's history back), as the desktop's Escape.
EMSCRIPTEN_KEEPALIVE void orvo_page_back() {
    orvo::Input::queueKey(orvo::Key::Back, true);
    orvo::Input::queueKey(orvo::Key::Back, false);
}

// The tab was hidden. SDL's own hidden-window event cannot tell this: it also comes while the
// renderer sets the window up, and a hidden tab's events wait for its next frame, when it is seen
// again. The game takes it as the window losing the focus.
EMSCRIPTEN_KEEPALIVE void orvo_page_hidden() { orvo::Input::queueFocusLost(); }

// A line of the engine's notice band that the player may tap away; an empty text withdraws it.
EMSCRIPTEN_KEEPALIVE void orvo_page_notice(const char* source, const char* text) {
    if (!*text) orvo::Notice::withdraw(source);
    else orvo::Notice::post(source, text, orvo::Notice::Dismiss::OnTap);
}

// The lines the notice band shows now, one a line (the browser check reads them).
EMSCRIPTEN_KEEPALIVE const char* orvo_page_notice_lines() {
    static std::string joined;
    joined.clear();
    for (const std::string& line : orvo::Notice::lines()) joined += (joined.empty() ? "" : "\n") + line;
    return joined.c_str();
}
}

namespace orvo {

bool showOnPage(const std::string& text) { return orvo_page_show_problem(text.c_str()) != 0; }
void listenToPage() { orvo_page_listen(); }

void framePresented(bool whole) {
    static bool told = false;
    if (!whole || told) return;
    told = true;
    orvo_page_whole_frame();
}
// The page's frames end here, never returning to the program's own ending: what it would do on the
// way out (the scene's components taking leave, the sound closed) is done now.
void leavePage() {
    SceneManager::unloadAll();
    AudioDevice::close();
    orvo_page_quit();
}

} // namespace orvo
