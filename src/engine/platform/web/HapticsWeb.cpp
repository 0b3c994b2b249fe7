#include <emscripten.h>

#include "engine/platform/Haptics.h"

// Phones without a motor, and desktop browsers, have no navigator.vibrate or refuse it: nothing then.
EM_JS(void, orvo_page_vibrate, (int ms), {
    try {
        if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') navigator.vibrate(ms);
    } catch (e) {
    }
});

namespace orvo {
namespace {

// The phone's motor has no strength: a weaker pulse is a shorter one.
class PageVibration : public Haptics {
public:
    void pulse(float strength, int ms) override {
        const int length = static_cast<int>(static_cast<float>(ms) * strength);
        if (length > 0) orvo_page_vibrate(length);
    }
};

} // namespace

std::unique_ptr<Haptics> Haptics::openDefault() { return std::make_unique<PageVibration>(); }

} // namespace orvo
