#include "game/combat/VsTimer.h"

#include <limits>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace orvo {
namespace {

// Does the bookkeeping that follows an action also when the action throws on its way to the
// owner's hook boundary, so the timer is left as if the action had returned.
template <class F> class AfterAction {
public:
    explicit AfterAction(F f) : f_(std::move(f)) {}
    AfterAction(const AfterAction&) = delete;
    AfterAction& operator=(const AfterAction&) = delete;
    ~AfterAction() { f_(); }

private:
    F f_;
};

} // namespace

void VsTimer::advance() { timer += Time::deltaTime(); }

void VsTimer::run(const timerActionMethod& action) {
    // A missing action is a caller's fault; the timer still keeps its own state consistent.
    if (action) action();
    else Debug::logError("VsTimer: interval reached but no action was given");
}

void VsTimer::ifTimerOkDo(const timerActionMethod& action) {
    if (isAlreadyDo) return;
    advance();
    if (timer >= interval_Second) {
        isAlreadyDo = true;
        run(action);
    }
}

void VsTimer::ifTimerOkDoLoop(const timerActionMethod& action) {
    advance();
    if (timer >= interval_Second) {
        AfterAction restart([this] { timer = 0.f; });  // also overwrites what the action did to it
        run(action);
    }
}

bool VsTimer::isTimerOK() {
    advance();
    return timer >= interval_Second;
}

void VsTimer::resetThis() {
    timer = 0.f;
    isAlreadyDo = false;
    isLimitLoopStarted = false;
}

void VsTimer::setLimitLoopNowValue(std::int32_t n) {
    if (isLimitLoopStarted) return;
    nowLimitLoopValue = n;
    isLimitLoopStarted = true;
}

std::int32_t VsTimer::limitLoopToZero_increase(std::int32_t limit, bool, const timerActionMethod& action) {
    if (!isLimitLoopStarted) {
        nowLimitLoopValue = limit;
        isLimitLoopStarted = true;
    } else if (nowLimitLoopValue > limit) {
        return nowLimitLoopValue;
    }
    ifTimerOkDoLoop([&] {
        AfterAction count([this] {
            // With the limit at the top of the range the loop never ends; the counter just stays there.
            if (nowLimitLoopValue < std::numeric_limits<std::int32_t>::max()) ++nowLimitLoopValue;
        });
        run(action);
    });
    return nowLimitLoopValue;
}

std::int32_t VsTimer::limitLoopToZero_descrease(std::int32_t start, bool, const timerActionMethod& action) {
    if (!isLimitLoopStarted) {
        nowLimitLoopValue = start;
        isLimitLoopStarted = true;
    }
    if (nowLimitLoopValue < 0) return nowLimitLoopValue;
    ifTimerOkDoLoop([&] {
        AfterAction count([this] { --nowLimitLoopValue; });
        run(action);
    });
    return nowLimitLoopValue;
}

} // namespace orvo
