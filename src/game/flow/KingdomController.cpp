/*
 * Fills the town screen once, on the controller's first frame, from the saved hero. start() builds
 * one attribute record, logs it and passes it to the bar setters, while name, job, crowns, level
 * and skill points are read from the stored data as they are written out. Bars go through the
 * setValueToBar pair, and stored counters through shownCount, which keeps negative numbers off the
 * screen. Nothing here refreshes the page later, so a change to the stored data needs the setters
 * to be called again.
 */
#include "game/flow/KingdomController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneController.h"
#include "game/heroes/AvatarController.h"
#include "game/heroes/HeroFigures.h"
#include "game/persistence/DataController.h"

namespace orvo {
namespace {

// A widget the scene leaves unset is skipped, so callers pass their pointers without checking
// them.
void setText(Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

void setShown(GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

} // namespace

// Clears the shared pointer only while it still points here; a newer controller that has already
// taken it over in awake() keeps it.
KingdomController::~KingdomController() {
    if (me == this) me = nullptr;
}

// attr is left out because start() computes it.
void KingdomController::describe(Fields& f) {
    f.field("atkBar", atkBar);
    f.field("atkValue", atkValue);
    f.field("inatkBar", inatkBar);
    f.field("inatkValue", inatkValue);
    f.field("defBar", defBar);
    f.field("defValue", defValue);
    f.field("indefBar", indefBar);
    f.field("indefValue", indefValue);
    f.field("speedBar", speedBar);
    f.field("speedValue", speedValue);
    f.field("criBar", criBar);
    f.field("criValue", criValue);
    f.field("missBar", missBar);
    f.field("missValue", missValue);
    f.field("hpBar", hpBar);
    f.field("hpValue", hpValue);
    f.field("heroLifeBar", heroLifeBar);
    f.field("heroLifeValue", heroLifeValue);
    f.field("heroLifeValuePercent", heroLifeValuePercent);
    f.field("heroEBar", heroEBar);
    f.field("heroEValue", heroEValue);
    f.field("heroEValuePercent", heroEValuePercent);
    f.field("jobiconFighter", jobiconFighter);
    f.field("jobiconKnight", jobiconKnight);
    f.field("heroLevelTxt", heroLevelTxt);
    f.field("playerName", playerName);
    f.field("playerImg", playerImg);
    f.field("rankC", rankC);
    f.field("skp1", skp1);
    f.field("skp2", skp2);
    f.field("skp3", skp3);
    f.field("skp4", skp4);
    f.field("skp5", skp5);
    f.field("skp6", skp6);
}

void KingdomController::awake() { me = this; }

void KingdomController::start() {
    setPlayerImg();
    // Must come before the calls below, which all show this one record and so agree with each
    // other.
    attr = getPlayerAttr();
    printAttr(attr);
    setAttrToUI(attr);
    setPlayerLifeAndE(attr);
    setHerOtherAttrToUI();
    setSkillPointsToUI();
}

void KingdomController::goToMainScene() { SceneController::changeToMainScene(); }
void KingdomController::goToFightScene() { SceneController::changeToPlayScene(); }
void KingdomController::goToSkillAndInventory() { SceneController::changeToLearnSkillScene(); }

void KingdomController::setPlayerImg() {
    const std::string portrait = AvatarController::getHeroAvata();
    // Without a portrait for the stored look the scene's own picture stays.
    if (playerImg && !portrait.empty()) playerImg->sprite = portrait;
}

RoleAttribute KingdomController::getPlayerAttr() { return HeroFigures::forSavedJob(); }

void KingdomController::setAttrToUI(const RoleAttribute& a) {
    setValueToBar(kAtkMax, a.atk, atkBar, atkValue);
    setValueToBar(kInAtkMax, a.additionalDamage, inatkBar, inatkValue);
    setValueToBar(kDefMax, a.def, defBar, defValue);
    setValueToBar(kInDefMax, a.additionalDef, indefBar, indefValue);
    setValueToBar(kSpeedMax, a.atkSpeed, speedBar, speedValue);
    setValueToBar(kCriMax, a.criticalProbability, criBar, criValue);
    setValueToBar(kMissMax, a.missRate, missBar, missValue);
    // The hp pair shows the regeneration rate; the life total has its own bar in
    // setPlayerLifeAndE.
    setValueToBar(kHpMax, a.lifeGenerationRate, hpBar, hpValue);
}

void KingdomController::setPlayerLifeAndE(const RoleAttribute& a) {
    setValueToBar(kLifeMax, a.maxLifeValue, heroLifeBar, heroLifeValue, heroLifeValuePercent);
    setValueToBar(kEnergyMax, a.maxEnergyValue, heroEBar, heroEValue, heroEValuePercent);
}

void KingdomController::setHerOtherAttrToUI() {
    const HeroJob job = DataController::getSaveHeroJob();
    // With no saved job both icons stay as the scene has them.
    if (job != HeroJob::None) {
        setShown(jobiconFighter, job == HeroJob::Fighter);
        setShown(jobiconKnight, job == HeroJob::Knight);
    }
    const std::int32_t rank = shownCount("rank", DataController::getNowMaxRank());
    // shownCount has ruled out negatives, so the cast rounds down: rank 7 gives 3.5 and shows 3
    // crowns.
    cycleImg(static_cast<std::int32_t>(static_cast<double>(rank) * 0.5));
    const std::int32_t points =
        shownCount("skill point total", DataController::getAllSkillPointIncludeSkillAndTotal());
    // Integer division drops the remainder: 23 points at 5 per level read as level 4.
    setText(heroLevelTxt, std::to_string(levelOf(points)));
    setText(playerName, DataController::getPlayerName());
}

void KingdomController::cycleImg(std::int32_t count) {
    std::int32_t i = 1;
    // The position advances even for a null entry, so a gap in the list still uses up its place. A
    // count of 0 hides every crown, and one beyond the list shows them all.
    for (GameObject* crown : rankC) setShown(crown, i++ <= count);
}

void KingdomController::setSkillPointsToUI() {
    const std::pair<Text*, SKILLPOINT> shown[] = {
        {skp1, SKILLPOINT::skill01Point}, {skp2, SKILLPOINT::skill02Point}, {skp3, SKILLPOINT::skill03Point},
        {skp4, SKILLPOINT::skill04Point}, {skp5, SKILLPOINT::skill05Point}, {skp6, SKILLPOINT::skill06Point},
    };
    // The skill's key doubles as the name under which a bad count is logged.
    for (const auto& [text, skill] : shown)
        setText(text, std::to_string(shownCount(toKey(skill), DataController::getPointNumData(skill))));
}

void KingdomController::setValueToBar(float max, float value, ProgressBar* bar, Text* txtValue, Text* percentTxt) {
    setValueToBar(max, value, bar, txtValue);
    // The percentage is not capped: 1000 of 4000 reads "25.0%", 5000 reads "125.0%".
    setText(percentTxt, oneDecimal(value / max * 100.f) + "%");
}

void KingdomController::setValueToBar(float max, float value, ProgressBar* bar, Text* txt) {
    // NaN or infinity empties the bar, matching the "0.0" that oneDecimal writes beside it. The
    // maximum loses its decimals, so 57.5 of 200 reads "57.5/200".
    if (bar) bar->setValue(std::isfinite(value) ? value / max : 0.f);
    setText(txt, oneDecimal(value) + "/" + std::to_string(static_cast<long long>(max)));
}

void KingdomController::printAttr(const RoleAttribute& a) {
    // Uses the same one-decimal form as the bars, so the log can be compared with the screen.
    Debug::log("kingdom hero: atk " + oneDecimal(a.atk) + ", extra atk " + oneDecimal(a.additionalDamage) + ", def " +
               oneDecimal(a.def) + ", extra def " + oneDecimal(a.additionalDef) + ", speed " + oneDecimal(a.atkSpeed) +
               ", critical " + oneDecimal(a.criticalProbability) + ", miss " + oneDecimal(a.missRate) +
               ", regeneration " + oneDecimal(a.lifeGenerationRate) + ", life " + oneDecimal(a.maxLifeValue) +
               ", energy " + oneDecimal(a.maxEnergyValue));
}

std::string KingdomController::oneDecimal(float value) {
    if (!std::isfinite(value)) return "0.0";
    // Large enough for the longest finite float, which has 39 digits before the point, plus sign,
    // decimal and terminator.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

std::int32_t KingdomController::shownCount(const std::string& name, std::int32_t stored) {
    if (stored >= 0 && stored <= kCounterCeiling) return stored;
    // insert reports true only for a name not yet in the set, so a second bad value under the same
    // name is not logged. A stored -3 is shown as 0, while 2000000 is shown unchanged.
    if (reportedCounters_.insert(name).second)
        Debug::logWarning("town: the stored " + name + " is " + std::to_string(stored) +
                          (stored < 0 ? ", below 0; shown as 0" : ", more than the game gives; shown as it is"));
    return stored < 0 ? 0 : stored;
}

void KingdomController::resetStatics() {
    me = nullptr;
    // Forgetting the names lets the next run log its bad counters again.
    reportedCounters_.clear();
}

} // namespace orvo
