/*
 * Runs the main menu as a lock with two kinds of holder: a scene load, or the open reset panel.
 * startJourney takes the lock and keeps the operation in record, and update polls that record on a
 * timer through showLoadProgress. A load that fails gives the lock back and restores the earlier
 * pushBtnName; closing the reset panel also releases the lock.
 */
#include "game/flow/MainSceneController.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LoadingCircle.h"
#include "game/flow/SceneController.h"
#include "game/persistence/DataController.h"

namespace orvo {

namespace {
// A player counts as new until the first play is behind them and a role has been chosen; either
// one missing sends the journey to the role choice.
bool isNewPlayer() { return DataController::isFirstTimePlay() || !DataController::isAlreadyChoiceRole(); }
} // namespace

void MainSceneController::describe(Fields& f) {
    f.field("showInfo", showInfo);
    f.field("playBtn", playBtn);
    f.field("learnBtn", learnBtn);
    f.field("replayBtn", replayBtn);
    f.field("progressInfo", progressInfo);
}

void MainSceneController::start() {
    if (showInfo) showInfo->setActive(false);
}

void MainSceneController::update() {
    progressInfoTimer.ifTimerOkDoLoop([this] { showLoadProgress(); });
}

std::string MainSceneController::progressText(float progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(progress) * 100.0);
    return text;
}

void MainSceneController::showLoadProgress() {
    if (!record) return;
    if (record->failed()) {
        // The load gave up after it started: the menu stays, and so do its buttons.
        LoadingCircle::stopThis();
        // The error text is copied to the label before record is released, since the operation is
        // what supplies it.
        setProgressText(record->error());
        record.reset();
        pushBtnName = journeyBefore_;
        isAlreadypushBtn = false;
        return;
    }
    setProgressText(progressText(record->progress()));
}

void MainSceneController::startJourney(MainSceneBtn button, std::shared_ptr<AsyncOperation> (*forKnownPlayer)()) {
    if (isAlreadypushBtn) return;
    auto load = isNewPlayer() ? SceneController::changeToRoleChoiceScene() : forKnownPlayer();
    // A load that fails at once changes nothing but the text: record, pushBtnName and the lock
    // stay as they were, so the button can be pressed again.
    if (load->failed()) {
        setProgressText(load->error());
        return;
    }
    record = std::move(load);
    // The old value must be saved before it is overwritten, because showLoadProgress puts it back
    // if the load fails later.
    journeyBefore_ = pushBtnName;
    pushBtnName = button;
    isAlreadypushBtn = true;
}

void MainSceneController::pushPlayBtn() { startJourney(MainSceneBtn::playBtn, &SceneController::changeToPlayScene); }

void MainSceneController::pushLearnBtn() {
    startJourney(MainSceneBtn::learnBtn, &SceneController::changeToKingdomScene);
}

// Opening the reset panel holds the same lock as a journey, so neither can begin while the other
// is active.
void MainSceneController::pushRePlayBtn() {
    if (isAlreadypushBtn) return;
    if (showInfo) showInfo->setActive(true);
    setButtonsUsable(false);
    isAlreadypushBtn = true;
}

// The data is reset while the menu is still locked, so no journey can start from the old data in
// between.
void MainSceneController::showInfoReplayOkBtn() {
    DataController::initAllData();
    closeShowInfo();
}

void MainSceneController::closeShowInfoCancelBtn() { closeShowInfo(); }

void MainSceneController::closeShowInfo() {
    if (showInfo) showInfo->setActive(false);
    setButtonsUsable(true);
    isAlreadypushBtn = false;
}

void MainSceneController::setButtonsUsable(bool usable) {
    for (Button* each : {playBtn, learnBtn, replayBtn})
        if (each) each->interactable = usable;
}

void MainSceneController::setProgressText(const std::string& text) {
    if (progressInfo) progressInfo->text = text;
}

MainSceneBtn MainSceneController::getLastPushBtnName() { return pushBtnName; }

void MainSceneController::resetStatics() { pushBtnName = MainSceneBtn::nonepush; }

} // namespace orvo
