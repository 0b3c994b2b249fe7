/*
 * Puts the state of the battle on screen through static calls that reach the live HUD by me;
 * without one they change nothing on screen. Records, fractions and numbers come in and end as bar
 * fills, texts and shown or hidden objects. Both forms of showNextRankInfo raise
 * isShowNextRankInfo: the chest form leaves it to TreasureBox to lower, while the countdown form
 * lowers it in countDown. The component sleeps while no countdown runs.
 */
#include "game/battle/UIController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RunCapture.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/TreasureBox.h"
#include "game/combat/RoleAttribute.h"
#include "game/guide/NextStepAdvisor.h"
#include "game/presentation/NumberText.h"

namespace orvo {

namespace {

void show(GameObject* object, bool on) {
    if (object) object->setActive(on);
}
} // namespace

// The names stand in the order of the enum's values: "two" is at index 1, the value of
// HERO_LIFE::two. A new value needs its name at the matching place.
const std::vector<std::string>& EnumNameTable<HERO_LIFE>::names() {
    static const std::vector<std::string> n = {"one", "two", "three"};
    return n;
}

void UIController::describe(Fields& f) {
    f.field("heroLifeBar", heroLifeBar);
    f.field("bossLifeBar", bossLifeBar);
    f.field("heroEnergyBar", heroEnergyBar);
    f.field("bossEnergyBar", bossEnergyBar);
    f.field("heroLvTxt", heroLvTxt);
    f.field("bossLvTxt", bossLvTxt);
    f.field("heroLife01Img", heroLife01Img);
    f.field("heroLife02Img", heroLife02Img);
    f.field("heroLife03Img", heroLife03Img);
    f.field("showMainInfo", showMainInfo);
    f.field("showMainInfoText", showMainInfoText);
    f.field("mainInfoReStartBtn", mainInfoReStartBtn);
    f.field("nextStepText", nextStepText);
}

void UIController::awake() {
    // A battle left while a box was open would otherwise start the next one paused for good.
    isShowNextRankInfo = false;
}

void UIController::start() {
    // Bar, level and marker values sent before this point find no HUD and are not kept for later.
    me = this;
    if (showMainInfoText) showMainInfoText->text.clear();
    if (nextStepText) nextStepText->text.clear();
    show(showMainInfo, false);
    show(mainInfoReStartBtn, false);
}

void UIController::onDestroy() {
    // A HUD that started later has already taken me and keeps it.
    if (me == this) me = nullptr;
}

void UIController::update() {
    // Without a count on screen there is nothing to do until showNextRankInfo starts one.
    if (!isOldShowMethod) {
        sleep();
        return;
    }
    if (isShowNextRankInfo) countDown();
}

void UIController::countDown() {
    countTimer += Time::deltaTime();
    if (countTimer < 1.f) return;
    // Time beyond the second is dropped, so one update makes at most one step, and long frames
    // make the count run a little slow.
    countTimer = 0.f;
    // A count from 3 shows 3, 2 and 1; the step to 0 writes its text but hides the panel in the
    // same call. A count from 2.5 goes to 1.5, 0.5 and -0.5, and ends there.
    countMaxTimer -= 1.f;
    showCountText();
    // Ends at zero; a count started from a fraction ends at its first step below zero instead
    // of running (and pausing the fight) for ever.
    if (countMaxTimer > 0.f) return;
    isShowNextRankInfo = false;
    isOldShowMethod = false;
    countMaxTimer = 0.f;
    countTimer = 0.f;
    infoShowNextRank.clear();
    show(showMainInfo, false);
}

void UIController::showCountText() {
    if (showMainInfoText) showMainInfoText->text = infoShowNextRank + ".." + shortDecimal(countMaxTimer);
}

void UIController::showNextRankInfo(std::int32_t box) {
    // The number is cast without a check, so it must be that of a BossTreasure value. The flag
    // goes up only after the chest has started, since the chest is what lowers it.
    if (!TreasureBox::startThisStatic(static_cast<BossTreasure>(box))) return;
    isShowNextRankInfo = true;
}

void UIController::showNextRankInfo(const std::string& info, float countTime, std::int32_t) {
    isShowNextRankInfo = true;
    if (!me) return;
    show(me->showMainInfo, true);
    me->countMaxTimer = countTime;
    // A new count may replace one still running, whose part of a second would shorten the first
    // step.
    me->countTimer = 0.f;
    me->infoShowNextRank = info;
    me->showCountText();
    // Both this and wake are needed: a sleeping HUD would not count, and without the flag the next
    // update would put it back to sleep.
    me->isOldShowMethod = true;
    me->wake();
}

void UIController::showReStart() {
    showReStart(kDefaultRestartText);
    // Must follow the call above, because that overload clears nextStepText.
    if (me && me->nextStepText) me->nextStepText->text = NextStepAdvisor::advise().text;
}

void UIController::showReStart(const std::string& info) {
    if (!me) return;
    RunCapture::markEnd();  // a battle won or lost is a run worth sharing
    show(me->showMainInfo, true);
    show(me->mainInfoReStartBtn, true);
    if (me->showMainInfoText) me->showMainInfoText->text = info;
    if (me->nextStepText) me->nextStepText->text.clear();
}

void UIController::checkAttr(RoleAttribute& attr) {
    // A life of -20 becomes 0, and 130 with a maximum of 100 becomes 100. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    attr.lifeValue = std::clamp(attr.lifeValue, 0.f, std::max(0.f, attr.maxLifeValue));
}

float UIController::lifeFraction(const RoleAttribute& attr) {
    // A record without a maximum shows an empty bar rather than a bar of NaN.
    return attr.maxLifeValue > 0.f ? attr.lifeValue / attr.maxLifeValue : 0.f;
}

void UIController::updateHeroLife(RoleAttribute& heroAttr) {
    // Clamping before dividing keeps the fraction within 0 to 1. The caller's record is corrected
    // even without a HUD, as only the bar setter tests me.
    checkAttr(heroAttr);
    setHeroLifeBar(lifeFraction(heroAttr));
}

void UIController::updateBossLife(RoleAttribute& bossAttr) {
    checkAttr(bossAttr);
    setBossLifeBar(lifeFraction(bossAttr));
}

void UIController::setFill(Image* bar, float value) {
    // The value is passed on as given; a caller that sets a bar directly has to keep it in range.
    if (bar) bar->fillAmount = value;
}

void UIController::setHeroLifeBar(float value) {
    if (me) setFill(me->heroLifeBar, value);
}
void UIController::setBossLifeBar(float value) {
    if (me) setFill(me->bossLifeBar, value);
}
void UIController::setHeroEnergyBar(float value) {
    if (me) setFill(me->heroEnergyBar, value);
}
void UIController::setBossEnergyBar(float value) {
    if (me) setFill(me->bossEnergyBar, value);
}

void UIController::setHeroLvImg(std::int32_t lv) {
    if (me && me->heroLvTxt) me->heroLvTxt->text = std::to_string(lv);
}
void UIController::setBossLvImg(std::int32_t lv) {
    if (me && me->bossLvTxt) me->bossLvTxt->text = std::to_string(lv);
}

void UIController::herLife(HERO_LIFE life) {
    if (!me) return;
    int lit = 0;
    switch (life) {
    case HERO_LIFE::one: lit = 1; break;
    case HERO_LIFE::two: lit = 2; break;
    case HERO_LIFE::three: lit = 3; break;
    // An unknown value leaves the markers as they are. Otherwise they light from the first up: two
    // gives lit = 2, so the first and second show and the third is hidden.
    default: return;
    }
    show(me->heroLife01Img, lit >= 1);
    show(me->heroLife02Img, lit >= 2);
    show(me->heroLife03Img, lit >= 3);
}

} // namespace orvo
