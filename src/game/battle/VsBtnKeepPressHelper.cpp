/*
 * Fires the bound action on a press, then again each time a timer runs out while the same pointer
 * still holds this object. Pointer down records the pointer and the frame, wakes the component,
 * refreshes the interval, rebuilds the timer and then fires. From then on update() polls the
 * timer, and it puts the component back to sleep once the button is no longer held. A release
 * event and a lost press found by polling end in the same release().
 */
#include "game/battle/VsBtnKeepPressHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/RoleAttribute.h"
#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"
#include "game/persistence/DataController.h"

namespace orvo {

void VsBtnKeepPressHelper::describe(Fields& f) {
    f.field("keepPressInvokeMethod", keepPressInvokeMethod);
    f.field("pushIntervalTime", pushIntervalTime);
}

void VsBtnKeepPressHelper::start() { cdTimer = VsTimer(pushIntervalTime); }

void VsBtnKeepPressHelper::onPointerDown(const PointerEventData& data) {
    pointerId_ = data.pointerId;
    pressFrame_ = Time::frameCount();
    isPressDown = true;
    wake();
    // The speed is read before the timer is built, because the timer takes its length from
    // pushIntervalTime at that moment. update() does not read the speed again during the hold.
    updateRoleSpeed();
    setCDTimerTime(pushIntervalTime);
    keepPressInvokeMethod.invoke();
}

void VsBtnKeepPressHelper::onPointerUp(const PointerEventData&) { release(); }

void VsBtnKeepPressHelper::release() {
    isPressDown = false;
    cdTimer.resetThis();
}

bool VsBtnKeepPressHelper::pressWasLost() const {
    const EventSystem* events = EventSystem::current();
    return !events || events->pressedBy(pointerId_) != &gameObject();
}

void VsBtnKeepPressHelper::update() {
    // Not held, it sleeps until the next press.
    if (!isPressDown) {
        sleep();
        return;
    }
    if (pressWasLost()) {
        release();
        return;
    }
    if (isResetingTime) return;
    // The press frame's time went by before the press; the interval counts from the next frame.
    if (Time::frameCount() == pressFrame_) return;
    cdTimer.ifTimerOkDoLoop([this] { keepPressInvokeMethod.invoke(); });
}

float VsBtnKeepPressHelper::intervalFor(float atkSpeed) {
    // An attack speed of 40 gives x = 0.6 and an interval of 0.45 s. At 100 or more x is zero or
    // negative, and the floor below keeps the interval positive.
    const double x = 1.0 - static_cast<double>(atkSpeed) / 100.0;
    if (x < 0.05) return kFastestInterval;
    return static_cast<float>(kSlowestInterval * x);
}

void VsBtnKeepPressHelper::updateRoleSpeed() {
    const bool fighter = DataController::getSaveHeroJob() == HeroJob::Fighter;
    // Outside a battle (no hero in the scene) the last interval stays.
    if (fighter ? !HeroFighter::me : !HeroKnight::me) return;
    const RoleAttribute& attr = fighter ? HeroFighter::getThisAttr() : HeroKnight::getThisAttr();
    pushIntervalTime = intervalFor(attr.atkSpeed);
}

void VsBtnKeepPressHelper::setCDTimerTime(float time) {
    isResetingTime = true;
    cdTimer = VsTimer(time);
    isResetingTime = false;
}

} // namespace orvo
