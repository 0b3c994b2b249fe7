/*
 * Edits one line of UTF-8 text while the field is focused. Selection starts and ends the focus,
 * update() feeds the frame's input to type() and backspace() or moves the caret, and show() copies
 * the result to the text component and placeholder. The caret is a byte offset that has to stay on
 * the start of a character or the end of the text, so edits and moves go by whole characters.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

namespace orvo {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx; counting the other bytes
// counts characters.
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
        // Bytes of multi-byte characters are 0x80 or above, so they pass this test untouched.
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
    f.field("onValueChanged", onValueChanged);
    f.field("onEndEdit", onEndEdit);
}

// Clips the starting text to the limit without raising onValueChanged.
void InputField::awake() {
    if (characterLimit > 0 && characters(text) > static_cast<std::size_t>(characterLimit))
        text = firstCharacters(text, static_cast<std::size_t>(characterLimit));
    caret_ = text.size();
    show();
}

void InputField::setText(const std::string& value) {
    std::string v = printable(value);
    if (characterLimit > 0) v = firstCharacters(v, static_cast<std::size_t>(characterLimit));
    caret_ = v.size();
    // Compared after cleaning and clipping, so a value that ends up the same moves the caret to
    // the end but notifies nobody.
    if (v == text) {
        show();
        return;
    }
    text = std::move(v);
    show();
    onValueChanged.invoke(text);
}

void InputField::activate() {
    if (!interactable || focused_) return;
    focused_ = true;
    caret_ = text.size();
    blink_ = 0.f;
    show();
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls deactivate() again returns at once and the
    // edit ends only once.
    focused_ = false;
    show();
    onEndEdit.invoke(text);
}

void InputField::update() {
    if (!focused_) return;
    blink_ += Time::unscaledDeltaTime();
    if (!Input::textInput().empty()) type(Input::textInput());
    if (Input::getKeyDown(Key::Backspace)) backspace();
    if (Input::getKeyDown(Key::Left) && caret_ > 0) {
        // Steps over continuation bytes: with the caret after a two-byte character at offset 2, it
        // passes 1 and stops at 0.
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
    // Comes last, so text typed in the same frame as Enter is already part of what onEndEdit
    // receives.
    if (Input::getKeyDown(Key::Enter)) deactivate();
}

void InputField::type(const std::string& utf8) {
    std::string add = printable(utf8);
    if (characterLimit > 0) {
        const std::size_t have = characters(text);
        // Tested before subtracting because the sizes are unsigned: a text already over the limit
        // would wrap round to a huge room. With limit 5 and 3 characters present, 2 more fit.
        const std::size_t room = have >= static_cast<std::size_t>(characterLimit)
                                     ? 0
                                     : static_cast<std::size_t>(characterLimit) - have;
        add = firstCharacters(add, room);
    }
    if (add.empty()) return;
    text.insert(caret_, add);
    caret_ += add.size();
    blink_ = 0.f;
    onValueChanged.invoke(text);
}

void InputField::backspace() {
    if (caret_ == 0) return;
    std::size_t from = caret_ - 1;
    while (from > 0 && continuation(text[from])) --from;
    text.erase(from, caret_ - from);
    caret_ = from;
    blink_ = 0.f;
    onValueChanged.invoke(text);
}

void InputField::show() {
    if (textComponent) {
        textComponent->text = text;
        textComponent->richText = false;  // typed brackets are shown, not read as markup
        // The caret shows in even half periods: blink_ 0.3 gives 0 (on), 0.6 gives 1 (off). Edits
        // and caret moves reset blink_ to 0, so the caret is visible right after them. An index of
        // -1 stands for no caret.
        const bool caretOn = focused_ && static_cast<int>(blink_ / (kBlinkPeriod * 0.5f)) % 2 == 0;
        textComponent->caretIndex = caretOn ? static_cast<int>(caret_) : -1;
    }
    if (placeholder) placeholder->setActive(text.empty() && !focused_);
}

} // namespace orvo
