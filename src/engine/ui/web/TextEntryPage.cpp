// In the browser the page's own HTML text field stands over the InputField being edited: a phone
// raises its keyboard only for a real field focused inside a tap's own handler (web/textentry.js).
// The page hears here what the game does with the field, and asks and tells the game through the
// exported functions below.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextEntryBridge.h"

namespace {

// Each does nothing without the page's script (the logic tests run under node without it).
EM_JS(void, orvo_page_text_entry_began,
      (const char* text, int characters, int limit, int cut, double x, double y, double w, double h), {
  if (Module.orvoTextEntry) Module.orvoTextEntry.began(UTF8ToString(text), characters, limit, !!cut, x, y, w, h);
});
EM_JS(void, orvo_page_text_entry_changed, (const char* text, int characters, int limit, int cut), {
  if (Module.orvoTextEntry) Module.orvoTextEntry.changed(UTF8ToString(text), characters, limit, !!cut);
});
EM_JS(void, orvo_page_text_entry_moved, (double x, double y, double w, double h), {
  if (Module.orvoTextEntry) Module.orvoTextEntry.moved(x, y, w, h);
});
EM_JS(void, orvo_page_text_entry_ended, (), {
  if (Module.orvoTextEntry) Module.orvoTextEntry.ended();
});

class PageTextEntry : public orvo::PlatformTextEntry {
public:
    void began(const orvo::TextEntryState& s) override {
        orvo_page_text_entry_began(s.text.c_str(), s.characters, s.characterLimit, s.cut ? 1 : 0, s.onScreen.x,
                                   s.onScreen.y, s.onScreen.w, s.onScreen.h);
    }
    void changed(const orvo::TextEntryState& s) override {
        orvo_page_text_entry_changed(s.text.c_str(), s.characters, s.characterLimit, s.cut ? 1 : 0);
    }
    void moved(const orvo::Rect& r) override { orvo_page_text_entry_moved(r.x, r.y, r.w, r.h); }
    void ended() override { orvo_page_text_entry_ended(); }
    // The page's count is drawn at the page's own size: the game's would be too small on a phone.
    bool showsCount() const override { return true; }
};

} // namespace

namespace orvo {
PlatformTextEntry& builtInTextEntry() {
    static PageTextEntry entry;
    return entry;
}
} // namespace orvo

extern "C" {

// Where the text field lies ("x y w h", fractions of the canvas from its top-left corner) when a
// tap at this point would start editing it, else "": the page then shows and focuses its own
// field inside the tap's handler, before the game's next frame sees the tap.
EMSCRIPTEN_KEEPALIVE const char* orvo_text_field_at(double x, double y) {
    static std::string answer;
    answer.clear();
    const orvo::Vec2 screen = orvo::Input::screenSize();
    const orvo::Vec2 at{static_cast<float>(x) * screen.x, static_cast<float>(y) * screen.y};
    if (const orvo::InputField* field = orvo::TextEntryBridge::fieldAt(at)) {
        const orvo::Rect r = orvo::TextEntryBridge::onScreen(*field);
        char text[96];
        std::snprintf(text, sizeof text, "%.5f %.5f %.5f %.5f", static_cast<double>(r.x), static_cast<double>(r.y),
                      static_cast<double>(r.w), static_cast<double>(r.h));
        answer = text;
    }
    return answer.c_str();
}

// The page's field's whole text, for the field being edited.
EMSCRIPTEN_KEEPALIVE void orvo_text_entry_give(const char* utf8) {
    if (utf8) orvo::TextEntryBridge::giveText(utf8);
}

// The page's field was closed (Enter, the keyboard's Done, or it lost the focus).
EMSCRIPTEN_KEEPALIVE void orvo_text_entry_done() { orvo::TextEntryBridge::done(); }

} // extern "C"
