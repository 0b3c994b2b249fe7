#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "game/presentation/LogTypes.h"

namespace orvo {

class Text;

// The two six-line battle logs. Fighters report through setBattleLogString; a line is coloured
// by its purpose, marked with an arrow that alternates per column so consecutive lines can be
// told apart, and pushed in at the top while the oldest line drops out at the bottom.
class LogControl : public Component {
public:
    Text* boosL01 = nullptr;
    Text* boosL02 = nullptr;
    Text* boosL03 = nullptr;
    Text* boosL04 = nullptr;
    Text* boosL05 = nullptr;
    Text* boosL06 = nullptr;
    Text* heroL01 = nullptr;
    Text* heroL02 = nullptr;
    Text* heroL03 = nullptr;
    Text* heroL04 = nullptr;
    Text* heroL05 = nullptr;
    Text* heroL06 = nullptr;
    std::map<LOGS, Text*> bossLogs;
    std::map<LOGS, Text*> heroLogs;

    // The live log, set at the end of its first frame.
    static inline LogControl* me = nullptr;
    // The next line of that column gets the single arrow. Kept for the whole run on purpose:
    // a new battle continues the alternation.
    static inline bool logNumBOSS = true;
    static inline bool logNumHero = true;

    void describe(Fields& f) override;

    static void setBattleLogString(const std::string& logWord, PURPOSE purpose, LOGType roleType);
    static void setPlayerLog(LOGType type, const std::string& content);
    static void cleanHeroLog();
    static void cleanBossLog();

    // The rich-text colour tag that opens a line of this purpose.
    static const char* openingTag(PURPOSE purpose);

protected:
    void start() override;
    void onDestroy() override;

private:
    std::map<LOGS, Text*>* column(LOGType type);
    static void clean(std::map<LOGS, Text*>& lines);
};

} // namespace orvo
