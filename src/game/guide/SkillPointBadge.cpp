/*
 * Polls the stored number of unspent skill points and redraws the label and the badge only when it
 * differs from the number last shown. The first draw in start happens without that comparison.
 */
#include "game/guide/SkillPointBadge.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "game/persistence/DataController.h"

namespace orvo {

void SkillPointBadge::describe(Fields& f) {
    f.field("badge", badge);
    f.field("count", count);
    f.field("format", format);
}

std::string SkillPointBadge::textFor(const std::string& format, std::int32_t points) {
    std::string text = format;
    const std::string number = std::to_string(points);
    // The search resumes behind the inserted digits, so each marker is replaced once: "{n} of {n}"
    // with 12 becomes "12 of 12".
    for (auto at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

void SkillPointBadge::start() { show(DataController::getTotalUnUsedSkillPoint()); }

void SkillPointBadge::update() {
    const std::int32_t points = DataController::getTotalUnUsedSkillPoint();
    if (points != shown_) show(points);
}

void SkillPointBadge::show(std::int32_t points) {
    shown_ = points;
    if (count) count->text = textFor(format, points);
    if (badge) badge->setActive(points > 0);
}

} // namespace orvo
