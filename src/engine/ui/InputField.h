#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {

class GameObject;
class Text;

// A one-line text entry. Pressing it selects it; while selected it takes the frame's typed text
// at the caret, Backspace deletes the character before the caret, Left and Right move it, and
// Enter or pressing elsewhere ends the edit. characterLimit counts characters (0: no limit).
// While it is edited the platform's own text entry follows it (TextEntryBridge), and a field with
// a limit shows its count ("5/16") in counterText, or that typed text was cut at the limit, unless
// the platform's entry shows them itself.
class InputField : public Component, public SelectHandler, public PointerDownHandler {
public:
    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    Text* textComponent = nullptr;
    GameObject* placeholder = nullptr;  // shown while the text is empty and not being edited
    Text* counterText = nullptr;        // shown while a field with a limit is being edited
    Event onValueChanged;                // with the new text after each change
    Event onEndEdit;                     // with the text when the edit ends

    void describe(Fields& f) override;

    bool isFocused() const { return focused_; }
    std::size_t caret() const { return caret_; }
    int characterCount() const;
    // The last text given or typed did not fit the limit and was cut; until the text is shortened
    // or something that fits is given.
    bool wasCut() const { return cut_; }
    void setText(const std::string& value);  // printable, clipped to the limit; notifies on change
    void activate();
    void deactivate();

    void onSelect() override { activate(); }
    void onDeselect() override { deactivate(); }
    // A press on a field whose edit ended by Enter starts a new one (it is still the selected one).
    void onPointerDown(const PointerEventData&) override { activate(); }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void type(const std::string& utf8);
    void backspace();
    void changed(bool notify);
    void show();  // the text, caret and placeholder
    void showCount();
    std::string counterLine() const;

    bool focused_ = false;
    bool cut_ = false;
    std::size_t caret_ = 0;  // byte offset into text
    float blink_ = 0.f;
};

} // namespace orvo
