#pragma once
#include <cstdint>
#include <functional>

namespace orvo {

// What a timer runs when its interval has passed. The timer calls it during the poll and does
// not keep it.
using timerActionMethod = std::function<void()>;

// An interval timer without a clock of its own: every poll adds the last frame's scaled delta,
// so it advances only while its owner polls it (twice per frame means twice as fast).
// Each operation is meant to be called once per frame for as long as the timer should run.
class VsTimer {
public:
    explicit VsTimer(float intervalSeconds) : interval_Second(intervalSeconds) {}

    // One-shot: runs the action on the first poll that reaches the interval, then stays frozen
    // until resetThis.
    void ifTimerOkDo(const timerActionMethod& action);
    // Repeat: runs the action each time the interval is reached and starts again from 0; the
    // time beyond the interval is dropped.
    void ifTimerOkDoLoop(const timerActionMethod& action);
    // Advances and tells whether the interval has passed; stays true until resetThis.
    bool isTimerOK();
    // Restarts the count and re-arms the one-shot and the limited loops; keeps the counter.
    void resetThis();

    // Presets the limited-loop counter, unless the loop has already started.
    void setLimitLoopNowValue(std::int32_t n);
    // One step of a loop counting up from `limit` (or the preset) past `limit`, one run per
    // interval; returns the counter. The flag has no effect.
    std::int32_t limitLoopToZero_increase(std::int32_t limit, bool flag, const timerActionMethod& action);
    // One step of a loop counting down from `start` to 0, one run per interval; returns the
    // counter, -1 once finished. The flag has no effect.
    std::int32_t limitLoopToZero_descrease(std::int32_t start, bool flag, const timerActionMethod& action);

    float timer = 0.f;
    float interval_Second;
    bool isAlreadyDo = false;
    std::int32_t nowLimitLoopValue = 0;
    bool isLimitLoopStarted = false;

private:
    void advance();
    static void run(const timerActionMethod& action);
};

} // namespace orvo
