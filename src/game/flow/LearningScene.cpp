/*
 * Shows the skill page for the saved job, spends skill points through DataController and starts
 * the load back to the kingdom. No point totals are kept here: an add button changes the store,
 * and updateTotalUnUsedText then reads the numbers back into the labels. awake hands
 * DataController a sound hook, a static function that finds the live page through me. Once
 * leaveBtn has put an operation in record, update polls it on a timer and shows its progress or
 * its error.
 */
#include "game/flow/LearningScene.h"

#include <array>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "game/flow/AttrSMusicController.h"
#include "game/flow/SceneController.h"
#include "game/persistence/DataController.h"

namespace orvo {
namespace {

void show(GameObject* object, bool on) {
    if (object) object->setActive(on);
}

void write(Text* text, const std::string& value) {
    if (text) text->text = value;
}

std::string inBrackets(std::int32_t points) { return "(" + std::to_string(points) + ")"; }

} // namespace

void LearningScene::describe(Fields& f) {
    f.field("knightSkillPlat", knightSkillPlat);
    f.field("fighterSkillPlat", fighterSkillPlat);
    f.field("knightUnUseTotalPointText", knightUnUseTotalPointText);
    f.field("knightTotalPointText", knightTotalPointText);
    f.field("fighterUnUseTotalPointText", fighterUnUseTotalPointText);
    f.field("fighterTotalPointText", fighterTotalPointText);
    f.field("sk1Text", sk1Text);
    f.field("sk2Text", sk2Text);
    f.field("sk3Text", sk3Text);
    f.field("sk4Text", sk4Text);
    f.field("sk5Text", sk5Text);
    f.field("sk6Text", sk6Text);
    f.field("fS1Text", fS1Text);
    f.field("fS2Text", fS2Text);
    f.field("fS3Text", fS3Text);
    f.field("fS4Text", fS4Text);
    f.field("fS5Text", fS5Text);
    f.field("fS6Text", fS6Text);
    f.field("knightSkillPointText", knightSkillPointText);
    f.field("warriorSkillPointText", warriorSkillPointText);
    f.field("skillSoundAudioSource", skillSoundAudioSource);
    f.field("successAddSkill", successAddSkill);
    f.field("failAddSkill", failAddSkill);
    f.field("knightLearnTextObj", knightLearnTextObj);
    f.field("fighterLearnTextObj", fighterLearnTextObj);
    f.field("progressInfo", progressInfo);
}

void LearningScene::awake() {
    me = this;
    // The hook is a static function with no object of its own, so it can reach this page's audio
    // source only through me, set just above.
    DataController::addSkillAudioHook = &LearningScene::playAddSkillAudio;
    show(knightLearnTextObj, false);
    show(fighterLearnTextObj, false);
}

void LearningScene::onDestroy() {
    // When a newer page has taken over me, the hook is in use by that page too, so an older page
    // being destroyed must leave both alone.
    if (me != this) return;
    me = nullptr;
    DataController::addSkillAudioHook = nullptr;
}

// Shows the panel of the saved job and hides the other. With no job saved, both panels keep the
// state the scene gave them and no label is written, but the music still starts.
void LearningScene::start() {
    switch (DataController::getSaveHeroJob()) {
    case HeroJob::Knight:
        show(knightSkillPlat, true);
        show(fighterSkillPlat, false);
        updateTotalUnUsedText();
        break;
    case HeroJob::Fighter:
        show(knightSkillPlat, false);
        show(fighterSkillPlat, true);
        updateTotalUnUsedText();
        break;
    case HeroJob::None: break;
    }
    AttrSMusicController::playMusic(PageName::skill);
}

void LearningScene::update() {
    progressTimer.ifTimerOkDoLoop([this] { checkProgressInfo(); });
}

// The six add methods share one order: change the store, then refresh. The other way round, the
// labels would show the points from before the press. The refresh runs whether or not the store
// accepted the spend.
void LearningScene::addSkill01() {
    DataController::plusSkill01();
    updateTotalUnUsedText();
}
void LearningScene::addSkill02() {
    DataController::plusSkill02();
    updateTotalUnUsedText();
}
void LearningScene::addSkill03() {
    DataController::plusSkill03();
    updateTotalUnUsedText();
}
void LearningScene::addSkill04() {
    DataController::plusSkill04();
    updateTotalUnUsedText();
}
void LearningScene::addSkill05() {
    DataController::plusSkill05();
    updateTotalUnUsedText();
}
void LearningScene::addSkill06() {
    DataController::plusSkill06();
    updateTotalUnUsedText();
}

// Rewrites the labels of the saved job from the store, so it can be called after any change to the
// points. The other job's labels are left as they are.
void LearningScene::updateTotalUnUsedText() {
    const HeroJob job = DataController::getSaveHeroJob();
    if (job == HeroJob::None) return;
    const bool knight = job == HeroJob::Knight;
    const std::string total = std::to_string(DataController::getAllSkillPointIncludeSkillAndTotal());
    write(knight ? knightUnUseTotalPointText : fighterUnUseTotalPointText,
          std::to_string(DataController::getTotalUnUsedSkillPoint()));
    // This field takes the job's title. The total goes into the next label, where 120 points read
    // "(120/500)" for the knight and "(120 / 500)" for the fighter.
    write(knight ? knightTotalPointText : fighterTotalPointText, knight ? kKnightTitle : kFighterTitle);
    if (knight) write(knightSkillPointText, "(" + total + "/500)");
    else write(warriorSkillPointText, "(" + total + " / 500)");
    const std::array<std::int32_t, 6> points{
        DataController::getSkill01PointNum(), DataController::getSkill02PointNum(), DataController::getSkill03PointNum(),
        DataController::getSkill04PointNum(), DataController::getSkill05PointNum(), DataController::getSkill06PointNum()};
    // Labels and points are matched by position, so both arrays must stay in skill order 1 to 6.
    // With 3 points in skill 2, the second label reads "(3)".
    const std::array<Text*, 6> texts = knight ? std::array<Text*, 6>{sk1Text, sk2Text, sk3Text, sk4Text, sk5Text, sk6Text}
                                              : std::array<Text*, 6>{fS1Text, fS2Text, fS3Text, fS4Text, fS5Text, fS6Text};
    for (std::size_t i = 0; i < texts.size(); ++i) write(texts[i], inBrackets(points[i]));
}

// Stays silent when no page lives, when the page has no audio source or when the chosen clip name
// is empty.
void LearningScene::playAddSkillAudio(bool isSuccess) {
    if (!me || !me->skillSoundAudioSource) return;
    const std::string& clip = isSuccess ? me->successAddSkill : me->failAddSkill;
    if (!clip.empty()) me->skillSoundAudioSource->playOneShot(clip);
}

// The flag is flipped first and then drives the text object, so it matches what is on screen. It
// starts false because awake hides the object.
void LearningScene::knightLearnSkillBtndown() {
    isKpush = !isKpush;
    show(knightLearnTextObj, isKpush);
}

void LearningScene::fighterLearnSkillBtnDown() {
    isFpush = !isFpush;
    show(fighterLearnTextObj, isFpush);
}

void LearningScene::leaveBtn() {
    // One load at a time: a second press would start the kingdom loading twice.
    if (record && !record->failed()) return;
    AttrSMusicController::stopMusic();
    record = SceneController::changeToKingdomScene();
}

void LearningScene::checkProgressInfo() {
    if (!record || !progressInfo) return;
    // Failure is tested before progress, so the error stays on screen until leaveBtn puts a new
    // operation in record.
    if (record->failed()) {
        progressInfo->text = record->error();
        return;
    }
    std::array<char, 32> buffer{};
    // Progress is a fraction of 1: 0.375 becomes "37.50%".
    std::snprintf(buffer.data(), buffer.size(), "%.2f%%", static_cast<double>(record->progress() * 100.f));
    progressInfo->text = buffer.data();
}

} // namespace orvo
