#include "game/battle/KeyButton.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleInputActions.h"
#include "game/battle/GamePause.h"

namespace orvo {
namespace {

// Each key button stands in for a finger of its own.
int nextStandIn() {
    static int next = EventSystem::kFirstCodePointer;
    return next++;
}

} // namespace

void KeyButton::describe(Fields& f) {
    f.field("action", action);
    f.field("hint", hint);
    f.field("hintText", hintText);
    f.field("hintImage", hintImage);
    f.field("keySprite", keySprite);
    f.field("padSprite", padSprite);
}

void KeyButton::awake() { pointerId_ = nextStandIn(); }

void KeyButton::start() {
    if (!battleInputActions().isBound(action))
        Debug::logError("KeyButton on '" + gameObject().name() + "': no key is bound to the action '" + action + "'");
    showHint();
}

// Nothing is sent while the scene is taken apart; the event system forgets the stand-in with it.
void KeyButton::onDestroy() { pressing_ = false; }

void KeyButton::update() {
    showHint();
    const InputActions& actions = battleInputActions();
    // A pause swallows the key that starts it and the one that ends it.
    const bool paused = GamePause::isPausedThisFrame();
    if (!pressing_ && !paused && actions.pressed(action)) press();
    if (pressing_ && (paused || !actions.held(action))) release();
    // Not pressing, it has nothing to do until some input comes.
    if (!pressing_) {
        sleep();
        Input::wakeOnNextInput(*this);
    }
}

void KeyButton::press() {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    events->pressFromCode(pointerId_, gameObject());
    pressing_ = true;
}

void KeyButton::release() {
    if (!pressing_) return;
    pressing_ = false;
    if (EventSystem* events = EventSystem::current()) events->releaseFromCode(pointerId_);
}

void KeyButton::showHint() {
    const InputDevice device = Input::lastDevice();
    if (static_cast<int>(device) == shownDevice_) return;
    shownDevice_ = static_cast<int>(device);
    const std::string names = battleInputActions().hint(action, device);
    if (hintText) hintText->text = names;
    if (hintImage) hintImage->sprite = device == InputDevice::Gamepad ? padSprite : keySprite;
    if (hint) hint->setActive(!names.empty());
}

} // namespace orvo
