#pragma once
#include <string>

#include "engine/core/Component.h"

namespace orvo {

class GameObject;
class Image;
class Text;

// Lets a key or a gamepad button press the button it sits on, as a finger would: the press goes
// through the event system to the same handlers as a tap (down, and up with the click on
// release), so whatever the button refuses is refused from the keyboard too. While a keyboard
// or a gamepad was used last, a small hint on the button names what to press; a touch hides it.
class KeyButton : public Component {
public:
    // The battle action that presses it (see battleInputActions).
    std::string action;
    GameObject* hint = nullptr;
    Text* hintText = nullptr;
    Image* hintImage = nullptr;
    // The hint's picture for keys and for gamepad buttons.
    std::string keySprite = "hint/key";
    std::string padSprite = "hint/pad";

    void describe(Fields& f) override;

    bool isPressing() const { return pressing_; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void press();
    void release();
    void showHint();

    int pointerId_ = 0;
    bool pressing_ = false;
    int shownDevice_ = -1;
};

} // namespace orvo
