/*
 * Keeps one process-wide record of the InputField being edited and relays between it and the
 * platform's text entry. The field reports through began, changed, follow and ended, and the last
 * three ignore a field other than the recorded one. The platform answers through giveText and
 * done, which act on the recorded field and return false without one. While an edit lasts, a frame
 * system also watches for the field being hidden.
 */
#include "engine/ui/TextEntryBridge.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiLayout.h"

namespace orvo {
namespace {
const char* const kSystemName = "orvo.ui.textEntry";

struct Bridge {
    // Not owned; null selects the built-in entry. A platform set here has to outlive its use.
    PlatformTextEntry* platform = nullptr;
    InputField* editing = nullptr;
    // Last rectangle sent to the platform, which follow compares against.
    Rect shownAt;
};

Bridge& bridge() {
    static Bridge b;
    return b;
}

PlatformTextEntry& platform() { return bridge().platform ? *bridge().platform : builtInTextEntry(); }

// Laid out for the input's screen, as the event system lays it out for pointers.
Rect screenRect(const InputField& field) {
    const Vec2 screen = Input::screenSize();
    UiNode node;
    const Letterbox box = Letterbox::fit(screen);
    if (screen.x <= 0.f || screen.y <= 0.f || !UiLayout::locate(field.gameObject(), node, box.area())) return {};
    const Rect& r = node.rect;
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    // All four corners are mapped because toCanvas may rotate the field and toScreen may flip an
    // axis; the result is the upright box around them.
    for (Vec2 corner : {r.min(), r.max(), Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y}}) {
        const Vec2 p = box.toScreen(node.toCanvas.apply(corner));
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // For example, a field from pixel 480 to 960 on a screen 1920 wide gives x 0.25 and w 0.25.
    return {left / screen.x, top / screen.y, (right - left) / screen.x, (bottom - top) / screen.y};
}

// A field hidden or switched off mid-edit takes no more frames of its own: its edit ends here.
void endHiddenEdit() {
    InputField* field = bridge().editing;
    if (field && !field->isActiveAndEnabled()) field->deactivate();
}
} // namespace

Rect TextEntryBridge::onScreen(const InputField& field) { return screenRect(field); }

void TextEntryBridge::setPlatform(PlatformTextEntry* p) { bridge().platform = p; }

InputField* TextEntryBridge::editing() { return bridge().editing; }

bool TextEntryBridge::platformShowsCount() { return platform().showsCount(); }

TextEntryState TextEntryBridge::stateOf(const InputField& field) {
    TextEntryState s;
    s.text = field.text;
    s.characters = field.characterCount();
    s.characterLimit = std::max(0, field.characterLimit);
    s.cut = field.wasCut();
    s.onScreen = screenRect(field);
    return s;
}

void TextEntryBridge::began(InputField& field) {
    Bridge& b = bridge();
    // Done while the earlier field is still recorded, so an ended call from it passes the check
    // there and reaches the platform before the new began.
    if (b.editing && b.editing != &field) b.editing->deactivate();
    b.editing = &field;
    const TextEntryState state = stateOf(field);
    b.shownAt = state.onScreen;
    FrameLoop::addSystemAfterScene(kSystemName, endHiddenEdit);
    platform().began(state);
}

void TextEntryBridge::changed(InputField& field) {
    if (bridge().editing == &field) platform().changed(stateOf(field));
}

void TextEntryBridge::follow(InputField& field) {
    Bridge& b = bridge();
    if (b.editing != &field) return;
    const Rect now = screenRect(field);
    // A field at rest sends nothing, though follow comes each frame.
    if (now == b.shownAt) return;
    b.shownAt = now;
    platform().moved(now);
}

void TextEntryBridge::ended(InputField& field) {
    Bridge& b = bridge();
    if (b.editing != &field) return;
    // Cleared before the platform hears of it, so a done or giveText made from inside its ended
    // finds no field and returns false.
    b.editing = nullptr;
    FrameLoop::removeSystem(kSystemName);
    platform().ended();
}

InputField* TextEntryBridge::fieldAt(Vec2 screenPixels) {
    const EventSystem* events = EventSystem::current();
    if (!events || !events->isActiveAndEnabled()) return nullptr;
    // The field a press there would select, as the event system chooses it: the nearest at or
    // above the object hit.
    for (GameObject* o = events->raycast(screenPixels); o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            // The first active InputField settles the search: a non-interactable one gives null,
            // and its parents are not tried.
            if (auto* field = dynamic_cast<InputField*>(c.get())) return field->interactable ? field : nullptr;
        }
    }
    return nullptr;
}

bool TextEntryBridge::giveText(const std::string& utf8) {
    InputField* field = bridge().editing;
    if (!field) return false;
    // Called from the platform between frames, behind the same guard as the field's own hooks.
    field->runHook("text entry", [&] { field->setText(utf8); });
    return true;
}

bool TextEntryBridge::done() {
    InputField* field = bridge().editing;
    if (!field) return false;
    field->runHook("text entry", [&] { field->deactivate(); });
    return true;
}

} // namespace orvo
