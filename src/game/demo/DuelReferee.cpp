/*
 * Runs from start, which announces the fighters, to the first update that finds at most one alive.
 * It then logs the result once and may quit the application.
 */
#include "game/demo/DuelReferee.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/demo/DuelFighter.h"
#include "game/persistence/DataController.h"

namespace orvo {

namespace {
}

void DuelReferee::describe(Fields& f) {
    f.field("fighters", fighters);
    f.field("quitWhenDecided", quitWhenDecided);
}

void DuelReferee::start() {
    std::string names;
    for (DuelFighter* f : fighters) names += (names.empty() ? "" : " vs ") + f->displayName;
    Debug::log("duel: " + names);
    Debug::log("stored rank " + std::to_string(DataController::getNowMaxRank()) + ", unspent skill points " +
               std::to_string(DataController::getTotalUnUsedSkillPoint()));
}

void DuelReferee::update() {
    // Keeps the outcome from being logged and recorded again on later frames.
    if (decided_) return;
    DuelFighter* standing = nullptr;
    int alive = 0;
    for (DuelFighter* f : fighters)
        if (!f->isDeath()) {
            ++alive;
            standing = f;
        }
    // From here alive is 1 with standing set, or 0 with standing null.
    if (alive > 1) return;
    decided_ = true;
    // Cuts the text without rounding: 12.345678 becomes "12.34 s".
    const std::string when = std::to_string(Time::time()).substr(0, 5) + " s";
    if (standing) {
        Debug::log(standing->displayName + " wins after " + when);
        DataController::setMaxRank(1);
    } else {
        Debug::log("both fall after " + when);
    }
    if (quitWhenDecided) Application::quit();
}

} // namespace orvo
