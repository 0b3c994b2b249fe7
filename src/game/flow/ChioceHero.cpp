/*
 * Collects a look, a job and a name, stores them through DataController and then starts the scene
 * that the main menu's last button asked for. Choices live in two indices that the toggles keep up
 * to date, with 99 standing for no choice. The scene change hands back an operation kept in
 * record, which update polls to show progress or an error.
 */
#include "game/flow/ChioceHero.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Fields.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/MainSceneController.h"
#include "game/flow/LoadingCircle.h"
#include "game/flow/SceneController.h"
#include "game/persistence/DataController.h"

namespace orvo {

namespace {
Toggle* toggleAt(const std::vector<Toggle*>& toggles, std::int32_t index) {
    // Also turns kNothingChosen into null as long as a list holds fewer than 100 toggles.
    if (index < 0 || index >= static_cast<std::int32_t>(toggles.size())) return nullptr;
    return toggles[static_cast<std::size_t>(index)];
}
} // namespace

void ChioceHero::describe(Fields& f) {
    f.field("roleToggles", roleToggles);
    f.field("jobsToggles", jobsToggles);
    f.field("nameInput", nameInput);
    f.field("dataNotOkText", dataNotOkText);
    f.field("progress", progress);
}

void ChioceHero::awake() { me = this; }

void ChioceHero::onDestroy() {
    if (me == this) me = nullptr;
}

void ChioceHero::start() {
    if (dataNotOkText) dataNotOkText->setActive(false);
}

void ChioceHero::update() {
    // The timer decides when the text is refreshed, so it is not rebuilt on every frame.
    timer.ifTimerOkDoLoop([this] { showLoadProgress(); });
}

void ChioceHero::showLoadProgress() {
    if (!record || !progress) return;
    if (record->failed()) {
        // The hero is stored; the player may press create again.
        LoadingCircle::stopThis();
        progress->text = record->error();
        // Dropping the operation makes later ticks return at the top, which leaves the error text
        // on screen. The message has to be read before this.
        record.reset();
        return;
    }
    progress->text = MainSceneController::progressText(record->progress());
}

// Example: with 0 selected and 2 switched on, toggle 0 is unlocked and switched off, its own
// report returns at the isOn check, and then selected becomes 2 and toggle 2 is locked. Choosing
// the same index again skips the first part.
void ChioceHero::select(const std::vector<Toggle*>& toggles, std::int32_t index, std::int32_t& selected) {
    Toggle* chosen = toggleAt(toggles, index);
    // Switching the previous one off reports here too; only a toggle going on chooses.
    if (!chosen || !chosen->isOn) return;
    if (selected != kNothingChosen && selected != index) {
        if (Toggle* previous = toggleAt(toggles, selected)) {
            // Unlocked here because it was locked when chosen; otherwise it could never be picked
            // again by a click.
            previous->interactable = true;
            previous->setIsOn(false);
        }
    }
    selected = index;
    chosen->interactable = false;
}

// Only switches the toggle on and leaves selected alone; the index is updated when the toggle's
// change reaches select. A chosen toggle is locked, so pressing its button again does nothing.
void ChioceHero::chooseFromButton(const std::vector<Toggle*>& toggles, std::int32_t index) {
    Toggle* toggle = toggleAt(toggles, index);
    if (toggle && toggle->interactable && !toggle->isOn) toggle->setIsOn(true);
}

void ChioceHero::selectHero(std::int32_t heroIndex) { select(roleToggles, heroIndex, nowSelectedHeroIndex); }

void ChioceHero::selectJobs(std::int32_t jobsIndex) { select(jobsToggles, jobsIndex, nowSelectedJobIndex); }

void ChioceHero::selectHeroForBtn(std::int32_t heroIndex) { chooseFromButton(roleToggles, heroIndex); }

void ChioceHero::selectJobForBtn(std::int32_t heroIndex) { chooseFromButton(jobsToggles, heroIndex); }

bool ChioceHero::isDataOk() const {
    // Index 0 is a real choice, the fighter among the jobs, so the test compares with
    // kNothingChosen and not with zero.
    return nameInput && !nameInput->text.empty() && nowSelectedHeroIndex != kNothingChosen &&
           nowSelectedJobIndex != kNothingChosen;
}

void ChioceHero::createNewPlayer() {
    if (!isDataOk()) {
        if (dataNotOkText) dataNotOkText->setActive(true);
        return;
    }
    // Look, job and name are all stored before the scene change starts, so a load that fails
    // afterwards does not lose the hero.
    DataController::setHeroRole(nowSelectedHeroIndex);
    if (nowSelectedJobIndex == kKnightToggle) DataController::setSaveNowHeroJob(HeroJob::Knight);
    else if (nowSelectedJobIndex == kFighterToggle) DataController::setSaveNowHeroJob(HeroJob::Fighter);
    DataController::setPlayerName(nameInput->text);
    changeToCorrectScene();
}

// A shortcut that stores just the job and moves on: it neither asks isDataOk nor writes a look or
// a name.
void ChioceHero::choiceKnight() {
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    changeToCorrectScene();
}

void ChioceHero::choiceFighter() {
    DataController::setSaveNowHeroJob(HeroJob::Fighter);
    changeToCorrectScene();
}

void ChioceHero::changeToCorrectScene() {
    switch (MainSceneController::getLastPushBtnName()) {
    case MainSceneBtn::playBtn: record = SceneController::changeToPlayScene(); break;
    case MainSceneBtn::learnBtn: record = SceneController::changeToKingdomScene(); break;
    // No button was pressed in the main menu, so no load starts and record stays as it was.
    case MainSceneBtn::nonepush: break;
    }
}

} // namespace orvo
