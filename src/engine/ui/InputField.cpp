/*
 * Edits one line of UTF-8 text and keeps its display, character counter and the platform's text
 * entry in step with it. activate() and deactivate() open and close an edit; in between, update()
 * feeds the frame's typed text and keys to type(), backspace() and the caret moves. Edits and
 * setText() end in changed(), which redraws, notifies listeners and then tells TextEntryBridge.
 * The caret is a byte offset while limits count characters, so the code steps over whole
 * characters to keep the caret off the middle of one.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEntryBridge.h"

namespace orvo {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx. In "é" (C3 A9) the masked
// values are C0 and 80, so only the second byte is a continuation.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += continuation(c) ? 0 : 1;
    return n;
}

// Whole characters from the front of s, at most n of them.
std::string firstCharacters(const std::string& s, std::size_t n) {
    std::size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        ++i;
        while (i < s.size() && continuation(s[i])) ++i;
        ++count;
    }
    return s.substr(0, i);
}

// Typed text without control characters: a one-line field keeps no line breaks or tabs.
std::string printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, which keeps multi-byte characters whole; the unsigned cast is
        // what stops them from comparing as negative.
        if (u >= 0x20 && u != 0x7f) out += c;
    }
    return out;
}

constexpr float kBlinkPeriod = 1.f;
} // namespace

void InputField::describe(Fields& f) {
    f.field("text", text);
    f.field("characterLimit", characterLimit);
    f.field("interactable", interactable);
    f.field("textComponent", textComponent);
    f.field("placeholder", placeholder);
    f.field("counterText", counterText);
    f.field("onValueChanged", onValueChanged);
    f.field("onEndEdit", onEndEdit);
}

void InputField::awake() {
    // Text over the limit is clipped silently here: neither onValueChanged nor the bridge is told.
    if (characterLimit > 0 && characters(text) > static_cast<std::size_t>(characterLimit))
        text = firstCharacters(text, static_cast<std::size_t>(characterLimit));
    caret_ = text.size();
    show();
    showCount();
}

void InputField::onDestroy() {
    // Closes the platform's entry only; onEndEdit is not invoked for a field destroyed during an
    // edit.
    if (focused_) TextEntryBridge::ended(*this);
}

int InputField::characterCount() const { return static_cast<int>(characters(text)); }

void InputField::setText(const std::string& value) {
    std::string v = printable(value);
    cut_ = characterLimit > 0 && characters(v) > static_cast<std::size_t>(characterLimit);
    if (cut_) v = firstCharacters(v, static_cast<std::size_t>(characterLimit));
    caret_ = v.size();
    // Compared before the move below, which replaces the old text.
    const bool differs = v != text;
    text = std::move(v);
    // Told even when nothing changed: the platform's entry may hold more than was kept.
    changed(differs);
}

void InputField::activate() {
    // One press can arrive through both onSelect() and onPointerDown(); the second call stops
    // here.
    if (!interactable || focused_) return;
    focused_ = true;
    cut_ = false;
    caret_ = text.size();
    blink_ = 0.f;
    show();
    showCount();
    TextEntryBridge::began(*this);
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the calls below, so a deactivate() made from within them returns at once and
    // onEndEdit is invoked once per edit.
    focused_ = false;
    show();
    showCount();
    TextEntryBridge::ended(*this);
    onEndEdit.invoke(text);
}

void InputField::update() {
    if (!focused_) return;
    // Unscaled time keeps the caret blinking while game time is paused.
    blink_ += Time::unscaledDeltaTime();
    if (!Input::textInput().empty()) type(Input::textInput());
    if (Input::getKeyDown(Key::Backspace)) backspace();
    if (Input::getKeyDown(Key::Left) && caret_ > 0) {
        // Moves back at least one byte, then on to the start of the character: in "aé" from 3
        // through 2 to 1.
        do --caret_;
        while (caret_ > 0 && continuation(text[caret_]));
        blink_ = 0.f;
    }
    if (Input::getKeyDown(Key::Right) && caret_ < text.size()) {
        do ++caret_;
        while (caret_ < text.size() && continuation(text[caret_]));
        blink_ = 0.f;
    }
    show();
    TextEntryBridge::follow(*this);
    // Handled last, so text typed in the same frame is part of what onEndEdit receives.
    if (Input::getKeyDown(Key::Enter)) deactivate();
}

void InputField::type(const std::string& utf8) {
    std::string add = printable(utf8);
    if (add.empty()) return;
    if (characterLimit > 0) {
        const std::size_t have = characters(text);
        // text is public and may already exceed the limit; the test keeps the unsigned subtraction
        // from wrapping. With limit 16 and 14 present, room is 2, so five typed characters lose
        // three and set cut_.
        const std::size_t room = have >= static_cast<std::size_t>(characterLimit)
                                     ? 0
                                     : static_cast<std::size_t>(characterLimit) - have;
        cut_ = characters(add) > room;
        add = firstCharacters(add, room);
    }
    if (add.empty()) {
        // Nothing fitted, but the counter must still show the cut and the platform's entry may
        // hold the rejected characters.
        changed(false);
        return;
    }
    text.insert(caret_, add);
    caret_ += add.size();
    changed(true);
}

void InputField::backspace() {
    if (caret_ == 0) return;
    std::size_t from = caret_ - 1;
    while (from > 0 && continuation(text[from])) --from;
    text.erase(from, caret_ - from);
    caret_ = from;
    cut_ = false;
    changed(true);
}

void InputField::changed(bool notify) {
    blink_ = 0.f;
    show();
    showCount();
    // Listeners run after the display is up to date and before the bridge, which therefore sees
    // any text they set.
    if (notify) onValueChanged.invoke(text);
    TextEntryBridge::changed(*this);
}

std::string InputField::counterLine() const {
    const std::string limit = std::to_string(characterLimit);
    if (cut_) return limit + " characters at most";
    return std::to_string(characterCount()) + "/" + limit;
}

void InputField::show() {
    if (textComponent) {
        textComponent->text = text;
        textComponent->richText = false;  // typed brackets are shown, not read as markup
        // On for the first half of each period: blink_ 0.3 gives 0 and shows the caret, 0.7 gives
        // 1 and hides it.
        const bool caretOn = focused_ && static_cast<int>(blink_ / (kBlinkPeriod * 0.5f)) % 2 == 0;
        textComponent->caretIndex = caretOn ? static_cast<int>(caret_) : -1;
    }
    if (placeholder) placeholder->setActive(text.empty() && !focused_);
}

void InputField::showCount() {
    if (!counterText) return;
    const bool counting = focused_ && characterLimit > 0 && !TextEntryBridge::platformShowsCount();
    counterText->gameObject().setActive(counting);
    if (counting) counterText->text = counterLine();
}

} // namespace orvo
