#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Geometry.h"

namespace orvo {

class InputField;

// What the platform's own text entry is shown while an InputField is being edited.
struct TextEntryState {
    std::string text;
    int characters = 0;
    int characterLimit = 0;  // 0: no limit
    bool cut = false;        // the last text given was longer than the limit and was cut
    Rect onScreen;           // the field as fractions of the screen, from the top-left corner
};

// The platform's own text entry: in the browser the page's HTML text field, which a phone needs
// to raise its keyboard; on the desktop the input method's candidate window.
class PlatformTextEntry {
public:
    virtual ~PlatformTextEntry() = default;
    virtual void began(const TextEntryState& state) = 0;
    virtual void changed(const TextEntryState& state) = 0;
    virtual void moved(const Rect& onScreen) = 0;
    virtual void ended() = 0;
    // It shows the count and the limit beside its own entry, so the field's counter stays hidden.
    virtual bool showsCount() const { return false; }
};

// The build's own platform text entry (the page's field in the browser, the input method's on the
// desktop).
PlatformTextEntry& builtInTextEntry();

// Keeps the platform's text entry in step with the one InputField being edited, and lets the
// platform act on that field: give it text, end its edit, or ask whether a tap would start one.
class TextEntryBridge {
public:
    // nullptr puts the build's own back.
    static void setPlatform(PlatformTextEntry* platform);

    static InputField* editing();
    static bool platformShowsCount();

    // From the InputField.
    static void began(InputField& field);
    static void changed(InputField& field);
    static void follow(InputField& field);  // each frame of the edit: the field may have moved
    static void ended(InputField& field);

    // From the platform. A tap at this screen point would start an edit: an interactable
    // InputField is the first to take it.
    static InputField* fieldAt(Vec2 screenPixels);
    // The platform's whole text for the field being edited; false when none is.
    static bool giveText(const std::string& utf8);
    // The platform's entry was closed (Enter, the keyboard's Done): the game's edit ends too.
    static bool done();

    static TextEntryState stateOf(const InputField& field);
    // The field as fractions of the screen, from the top-left corner; empty when off any canvas.
    static Rect onScreen(const InputField& field);
};

} // namespace orvo
