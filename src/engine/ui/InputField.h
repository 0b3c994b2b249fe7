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
class InputField : public Component, public SelectHandler {
public:
    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    Text* textComponent = nullptr;
    GameObject* placeholder = nullptr;  // shown while the text is empty and not being edited
    Event onValueChanged;                // with the new text after each change
    Event onEndEdit;                     // with the text when the edit ends

    void describe(Fields& f) override;

    bool isFocused() const { return focused_; }
    std::size_t caret() const { return caret_; }
    void setText(const std::string& value);  // clipped to the limit; notifies on change
    void activate();
    void deactivate();

    void onSelect() override { activate(); }
    void onDeselect() override { deactivate(); }

protected:
    void awake() override;
    void update() override;

private:
    void type(const std::string& utf8);
    void backspace();
    void show();

    bool focused_ = false;
    std::size_t caret_ = 0;  // byte offset into text
    float blink_ = 0.f;
};

} // namespace orvo
