#include "game/battle/RankAndTime.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

namespace orvo {

namespace {

std::string twoDigits(std::int32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(v));
    return buffer;
}
} // namespace

void RankAndTime::describe(Fields& f) {
    f.field("rank", rank);
    f.field("time", time);
}

void RankAndTime::start() {
    me = this;
    showRank(1);
}

void RankAndTime::onDestroy() {
    if (me == this) me = nullptr;
}

void RankAndTime::update() {
    if (isStopTimer) return;
    timer += Time::deltaTime();
    if (timer >= 1.f) {
        // The surplus over the second is dropped on purpose: the clock counts whole frames.
        timer = 0.f;
        ++totalSec;
    }
    sec = totalSec % 60;
    hr = totalSec / 3600;
    min = totalSec / 60 - hr * 60;
    showClock();
}

// The clock's text changes once a second: it is made again only when the counted second or the
// label changes, or when other code has written over it.
void RankAndTime::showClock() {
    if (!time) return;
    if (time == shownOn_ && totalSec == shownTotalSec_ && time->text == shownClock_) return;
    shownClock_ = clockText(hr, min, sec);
    shownOn_ = time;
    shownTotalSec_ = totalSec;
    time->text = shownClock_;
}

std::string RankAndTime::rankText(std::int32_t rankNumber) {
    return (rankNumber <= 9 ? "RANK 0" : "RANK ") + std::to_string(rankNumber);
}

std::string RankAndTime::clockText(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    // Whole days are not shown.
    return twoDigits(hours % 24) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

void RankAndTime::showRank(std::int32_t rankNumber) {
    if (me && me->rank) me->rank->text = rankText(rankNumber);
}

void RankAndTime::stopTime() {
    if (me) me->isStopTimer = true;
}

} // namespace orvo
