/*
 * Scrolls battle messages through two columns of text lines. setBattleLogString colours a message
 * and adds its arrow, then setPlayerLog shifts the chosen column down and writes the message on
 * top, working through the static me. start fills the column maps, blanks them and only then
 * publishes me, so a message sent earlier reaches the debug log but no column.
 */
#include "game/presentation/LogControl.h"

#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"

namespace orvo {

namespace {
// Newest to oldest, so the entry at i - 1 is the newer neighbour of the entry at i.
constexpr LOGS kLines[] = {LOGS::L1, LOGS::L2, LOGS::L3, LOGS::L4, LOGS::L5, LOGS::L6};
} // namespace

void LogControl::describe(Fields& f) {
    f.field("boosL01", boosL01);
    f.field("boosL02", boosL02);
    f.field("boosL03", boosL03);
    f.field("boosL04", boosL04);
    f.field("boosL05", boosL05);
    f.field("boosL06", boosL06);
    f.field("heroL01", heroL01);
    f.field("heroL02", heroL02);
    f.field("heroL03", heroL03);
    f.field("heroL04", heroL04);
    f.field("heroL05", heroL05);
    f.field("heroL06", heroL06);
}

void LogControl::start() {
    bossLogs = {{LOGS::L1, boosL01}, {LOGS::L2, boosL02}, {LOGS::L3, boosL03},
                {LOGS::L4, boosL04}, {LOGS::L5, boosL05}, {LOGS::L6, boosL06}};
    heroLogs = {{LOGS::L1, heroL01}, {LOGS::L2, heroL02}, {LOGS::L3, heroL03},
                {LOGS::L4, heroL04}, {LOGS::L5, heroL05}, {LOGS::L6, heroL06}};
    clean(bossLogs);
    clean(heroLogs);
    me = this;
}

void LogControl::onDestroy() {
    // Leaves me alone if a later instance has already taken it over.
    if (me == this) me = nullptr;
}

const char* LogControl::openingTag(PURPOSE purpose) {
    switch (purpose) {
    case PURPOSE::ATK: return "<color=#caffff>";
    case PURPOSE::ENERGY: return "<color=#FFFF00>";
    case PURPOSE::LIFE: return "<color=#00db00>";
    case PURPOSE::TAKEDAMAGE: return "<color=#FF3333>";
    case PURPOSE::SKILL: return "<color=#FFFFBB>";
    default: return "<color=#ffffff>";
    }
}

void LogControl::setBattleLogString(const std::string& logWord, PURPOSE purpose, LOGType roleType) {
    Debug::log("battle log (" + enumName(roleType) + "): " + logWord);
    const std::string line = openingTag(purpose) + logWord + "</color>";
    // Taken by reference so that the flip below changes the column's static flag. Both flags begin
    // true, so a column's first line gets ">" and its second ">>". The flip happens even when no
    // live log exists to show the line.
    bool& single = roleType == LOGType::boss ? logNumBOSS : logNumHero;
    const char* arrow = single ? ">" : ">>";
    single = !single;
    setPlayerLog(roleType, arrow + line);
}

std::map<LOGS, Text*>* LogControl::column(LOGType type) {
    if (type == LOGType::hero) return &heroLogs;
    if (type == LOGType::boss) return &bossLogs;
    return nullptr;
}

void LogControl::setPlayerLog(LOGType type, const std::string& content) {
    if (!me) return;
    std::map<LOGS, Text*>* lines = me->column(type);
    if (!lines) return;
    // Oldest first, so each line takes its newer neighbour's text before that one changes.
    for (int i = 5; i > 0; --i) {
        // start has stored all six keys, so operator[] finds an entry here; an unassigned text is
        // a null value under its key. A null newer line blanks the older one instead of leaving
        // stale text.
        Text* older = (*lines)[kLines[i]];
        Text* newer = (*lines)[kLines[i - 1]];
        if (older) older->text = newer ? newer->text : std::string();
    }
    if (Text* newest = (*lines)[LOGS::L1]) newest->text = content;
}

void LogControl::clean(std::map<LOGS, Text*>& lines) {
    // Only the texts are emptied; the map entries stay, so the column can be written to again at
    // once.
    for (auto& [position, text] : lines)
        if (text) text->text.clear();
}

void LogControl::cleanHeroLog() {
    if (me) clean(me->heroLogs);
}

void LogControl::cleanBossLog() {
    if (me) clean(me->bossLogs);
}

} // namespace orvo
