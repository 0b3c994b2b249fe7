#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/core/Input.h"

namespace orvo {
namespace {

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
    default: return false;
    }
}

void queueKey(Key key, bool down, bool repeat) {
    // A held editing key repeats: release and press again so the frame sees a fresh press.
    if (repeat) {
        if (key != Key::Backspace && key != Key::Left && key != Key::Right) return;
        Input::queueKey(key, false);
    }
    Input::queueKey(key, down);
    if (key == Key::Escape && !repeat) Input::queueKey(Key::Back, down);
}

} // namespace

void SdlInput::setSizes(Vec2 windowPoints, Vec2 outputPixels) {
    if (windowPoints.x > 0.f && windowPoints.y > 0.f) window_ = windowPoints;
    if (outputPixels.x > 0.f && outputPixels.y > 0.f) output_ = outputPixels;
}

Vec2 SdlInput::toPixels(float x, float y) const { return {x * output_.x / window_.x, y * output_.y / window_.y}; }

int SdlInput::fingerPointer(std::int64_t fingerId, bool release) {
    auto it = fingers_.find(fingerId);
    int pointer = 0;
    if (it != fingers_.end()) {
        pointer = it->second;
    } else {
        pointer = 1;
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
    if (event.kind == PointerEvent::Kind::Up) held_.erase(event.pointerId);
    else if (event.kind == PointerEvent::Kind::Down || held_.count(event.pointerId)) held_[event.pointerId] = event.position;
    Input::queuePointer(event);
}

void SdlInput::releaseAll() {
    for (auto& [id, at] : held_) Input::queuePointer({PointerEvent::Kind::Up, at, id});
    held_.clear();
    fingers_.clear();
}

bool SdlInput::handle(const SDL_Event& e) {
    using Kind = PointerEvent::Kind;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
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
    default:
        return false;
    }
}

} // namespace orvo
