/*
 * Turns a filled image in small timed steps while isStartThis is set, and shows or hides its
 * parent object along with it. Other code uses the static startThis and stopThis, which reach the
 * live spinner through me and do nothing when there is none.
 */
#include "game/flow/LoadingCircle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"

namespace orvo {

void LoadingCircle::describe(Fields& f) {
    f.field("topLevelLoadingImgObj", topLevelLoadingImgObj);
    f.field("circleImg", circleImg);
    f.field("isInTestedMode", isInTestedMode);
}

void LoadingCircle::awake() { me = this; }

void LoadingCircle::onDestroy() {
    if (me == this) me = nullptr;
}

void LoadingCircle::start() {
    if (isInTestedMode) start_();
    else stop_();
}

void LoadingCircle::update() {
    if (isStartThis) actionTimer.ifTimerOkDoLoop([this] { turnStep(); });
}

void LoadingCircle::turnStep() {
    if (!circleImg) return;
    // The exact comparison works because the last line of this method stores exactly 1 for a full
    // circle. The full picture stays for one step; the next call goes from 1 to 0 and then to
    // 0.01.
    if (circleImg->fillAmount == 1.f) circleImg->fillAmount = 0.f;
    // Steps of 0.01 add up to a hair under 1; a full turn is still 100 steps.
    const float next = circleImg->fillAmount + interval;
    circleImg->fillAmount = next >= 1.f - 1e-4f ? 1.f : next;
}

void LoadingCircle::start_() {
    if (topLevelLoadingImgObj) topLevelLoadingImgObj->setActive(true);
    isStartThis = true;
}

void LoadingCircle::stop_() {
    if (circleImg) circleImg->fillAmount = 0.f;
    isStartThis = false;
    if (topLevelLoadingImgObj) topLevelLoadingImgObj->setActive(false);
}

void LoadingCircle::startThis() {
    if (me) me->start_();
}

void LoadingCircle::stopThis() {
    if (me) me->stop_();
}

} // namespace orvo
