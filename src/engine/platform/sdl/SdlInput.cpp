/*
 * Translates SDL events into calls on Input's queue. Each event enters through handle, which maps
 * keys and buttons to the engine's own and scales positions with the sizes last given to setSizes,
 * so those must be set before the events of a frame are handled. Along the way the class records
 * which pointers and pad buttons are down. That record lets releaseAll send the missing releases
 * when the focus goes, and closePad does the like for a pad that is unplugged.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/core/Input.h"

namespace orvo {
namespace {

// Returns false for keys that should not be queued, and then leaves `out` unset, so callers must
// test the result first. Main and keypad versions of Enter and the digits 1 to 4 give the same
// Key.
bool mapKey(SDL_Keycode key, Key& out) {
    switch (key) {
    case SDLK_AC_BACK: out = Key::Back; return true;
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::Enter; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_F11: out = Key::F11; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    case SDLK_j: out = Key::J; return true;
    case SDLK_k: out = Key::K; return true;
    case SDLK_l: out = Key::L; return true;
    case SDLK_p: out = Key::P; return true;
    case SDLK_m: out = Key::M; return true;
    case SDLK_1:
    case SDLK_KP_1: out = Key::Num1; return true;
    case SDLK_2:
    case SDLK_KP_2: out = Key::Num2; return true;
    case SDLK_3:
    case SDLK_KP_3: out = Key::Num3; return true;
    case SDLK_4:
    case SDLK_KP_4: out = Key::Num4; return true;
    case SDLK_UNKNOWN: return false;
    default:
        // Modifiers alone are not presses a player means ("any key" should not be Shift).
        if (key == SDLK_LSHIFT || key == SDLK_RSHIFT || key == SDLK_LCTRL || key == SDLK_RCTRL || key == SDLK_LALT ||
            key == SDLK_RALT || key == SDLK_LGUI || key == SDLK_RGUI || key == SDLK_CAPSLOCK || key == SDLK_NUMLOCKCLEAR)
            return false;
        // Keys without a Key of their own still count as a press, for "any key" prompts.
        out = Key::Other;
        return true;
    }
}

// Buttons not listed here return false with `out` untouched, as in mapKey.
bool mapPad(Uint8 button, PadButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
    default: return false;
    }
}

void queueKey(Key key, bool down, bool repeat) {
    // A held editing key repeats: release and press again so the frame sees a fresh press.
    if (repeat) {
        // Other keys ignore repeats, so holding Enter or Space gives one press, not a stream of
        // them.
        if (key != Key::Backspace && key != Key::Left && key != Key::Right) return;
        Input::queueKey(key, false);
    }
    Input::queueKey(key, down);
    // Escape is queued twice, as itself and as Back, on press and on release alike, so Back does
    // not stay down. The Android key already maps to Back alone.
    if (key == Key::Escape && !repeat) Input::queueKey(Key::Back, down);
}

} // namespace

SdlInput::~SdlInput() { closeAllPads(); }

// Emptying the map makes a second call harmless: the destructor calls this again after runWindowed
// has done so.
void SdlInput::closeAllPads() {
    for (auto& [id, controller] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    pads_.clear();
}

void SdlInput::pad(PadButton button, bool down) {
    int& holding = heldPads_[button];
    // Counts the pads holding this button and stops at 0. A release that arrives after releaseAll
    // has cleared the counts therefore cannot make them negative, and the next press counts as 1
    // again.
    holding = down ? holding + 1 : holding > 0 ? holding - 1 : 0;
    if (holding == 0) heldPads_.erase(button);
    Input::queuePad(button, down);
    if (button == PadButton::B) Input::queueKey(Key::Back, down, InputDevice::Gamepad);
}

void SdlInput::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // The device index can shift as pads come and go; the instance id stays with the pad while it
    // is connected, so it is the key of the map.
    const std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.count(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL counts each open
        return;
    }
    pads_[id] = controller;
}

void SdlInput::closePad(std::int32_t instanceId) {
    auto it = pads_.find(instanceId);
    // Devices that were never opened, such as plain joysticks, are not in the map.
    if (it == pads_.end()) return;
    // A pad pulled out while a button is held will not send its release.
    auto* controller = static_cast<SDL_GameController*>(it->second);
    // Must run before the controller is closed, since it asks the controller for each button's
    // state. Going through pad() also lowers the held counts and releases Back for B.
    for (Uint8 b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        PadButton button;
        if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)) && mapPad(b, button))
            pad(button, false);
    }
    SDL_GameControllerClose(controller);
    pads_.erase(it);
}

void SdlInput::setSizes(Vec2 windowPoints, Vec2 outputPixels) {
    // Empty sizes are ignored and the last good ones kept, so toPixels never divides by zero; both
    // sizes start at 1 by 1.
    if (windowPoints.x > 0.f && windowPoints.y > 0.f) window_ = windowPoints;
    if (outputPixels.x > 0.f && outputPixels.y > 0.f) output_ = outputPixels;
}

// With a window of 800x600 points and an output of 1600x1200 pixels, a click at (100, 50) becomes
// (200, 100).
Vec2 SdlInput::toPixels(float x, float y) const { return {x * output_.x / window_.x, y * output_.y / window_.y}; }

// Finds the pointer number of a finger, or gives a new finger the lowest free number from 1 up.
// With `release` the number is returned one last time and then freed for the next finger.
int SdlInput::fingerPointer(std::int64_t fingerId, bool release) {
    auto it = fingers_.find(fingerId);
    int pointer = 0;
    if (it != fingers_.end()) {
        pointer = it->second;
    } else {
        pointer = 1;
        // The map is ordered by finger id, not by number, so one pass is not enough. With numbers
        // stored in the order 2, 1, the first pass moves 1 to 2, the second finds 2 taken and
        // moves to 3, and the third finds 3 free.
        for (bool taken = true; taken;) {
            taken = false;
            for (auto& [id, p] : fingers_)
                if (p == pointer) {
                    taken = true;
                    ++pointer;
                }
        }
        fingers_[fingerId] = pointer;
    }
    if (release) fingers_.erase(fingerId);
    return pointer;
}

void SdlInput::pointer(PointerEvent event) {
    // A move updates the position only of a pointer that is down. A hovering mouse is therefore
    // not recorded, and releaseAll sends no release for it.
    if (event.kind == PointerEvent::Kind::Up) held_.erase(event.pointerId);
    else if (event.kind == PointerEvent::Kind::Down || held_.count(event.pointerId)) held_[event.pointerId] = event.position;
    Input::queuePointer(event);
}

void SdlInput::releaseAll() {
    for (auto& [id, at] : held_) Input::queuePointer({PointerEvent::Kind::Up, at, id});
    held_.clear();
    fingers_.clear();
    // The map is taken out whole and the member cleared, so the counts start from nothing. Each
    // button gets one release here, however many pads were holding it.
    const std::map<PadButton, int> pads = std::move(heldPads_);
    heldPads_.clear();
    for (auto& [button, count] : pads) {
        Input::queuePad(button, false);
        if (button == PadButton::B) Input::queueKey(Key::Back, false, InputDevice::Gamepad);
    }
}

bool SdlInput::handle(const SDL_Event& e) {
    using Kind = PointerEvent::Kind;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL makes from touches are dropped, as the finger events already
        // report them. Of the mouse buttons only the left one acts as a pointer.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        pointer({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                 toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0});
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        pointer({Kind::Move, toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down : e.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
        // Finger positions are fractions of the window.
        const Vec2 at{e.tfinger.x * output_.x, e.tfinger.y * output_.y};
        pointer({kind, at, fingerPointer(e.tfinger.fingerId, kind == Kind::Up)});
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key;
        if (!mapKey(e.key.keysym.sym, key)) return false;
        queueKey(key, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        return true;
    }
    case SDL_TEXTINPUT:
        Input::queueText(e.text.text);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // When a device is added `which` is a device index, but on removal it is an instance id,
        // so the two functions take different numbers. Both cases return false because nothing was
        // handled as input.
        openPad(e.cdevice.which);
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        closePad(e.cdevice.which);
        return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        PadButton button;
        if (!mapPad(e.cbutton.button, button)) return false;
        pad(button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    default:
        return false;
    }
}

} // namespace orvo
