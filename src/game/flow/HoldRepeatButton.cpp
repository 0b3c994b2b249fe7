#include "game/flow/HoldRepeatButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace orvo {

void HoldRepeatButton::describe(Fields& f) { f.field("onPress", onPress); }

float HoldRepeatButton::nextInterval(float interval) { return std::max(kFastestInterval, interval * 0.5f); }

bool HoldRepeatButton::canPress() const {
    const Button* button = getComponent<Button>();
    return !button || button->interactable;
}

void HoldRepeatButton::onPointerDown(const PointerEventData& data) {
    if (!canPress()) return;
    held_ = true;
    pointerId_ = data.pointerId;
    pressFrame_ = Time::frameCount();
    sincePress_ = 0.f;
    interval_ = kFirstInterval;
    onPress.invoke();
}

void HoldRepeatButton::onPointerUp(const PointerEventData&) { release(); }

void HoldRepeatButton::release() { held_ = false; }

bool HoldRepeatButton::pressWasLost() const {
    const EventSystem* events = EventSystem::current();
    return !events || events->pressedBy(pointerId_) != &gameObject();
}

void HoldRepeatButton::update() {
    if (!held_) return;
    if (pressWasLost() || !canPress()) {
        release();
        return;
    }
    // The press frame's time went by before the press; the wait counts from the next frame.
    if (Time::frameCount() == pressFrame_) return;
    sincePress_ += Time::deltaTime();
    if (sincePress_ < interval_) return;
    // One press a frame at most; the time beyond the interval is dropped, as a held attack's is.
    sincePress_ = 0.f;
    interval_ = nextInterval(interval_);
    onPress.invoke();
}

} // namespace orvo
