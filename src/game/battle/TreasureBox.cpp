/*
 * Runs a reward chest as a set of flags that update polls. startThisStatic raises isThisStarted,
 * the pointer events set or clear isIn, and boxAction_update turns a steady hold into ticks and
 * then into openChest, which grants the reward and raises isAlreadyCompleteThis. A later call to
 * initThis clears these flags and arms two timers: one hides the chest, the other lowers
 * UIController::isShowNextRankInfo. The pause that UIController raises for a chest is therefore
 * ended here.
 */
#include "game/battle/TreasureBox.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/UIController.h"
#include "game/battle/Vibration.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentControler.h"
#include "game/equipment/EquipmentManager.h"
#include "game/presentation/FightSoundController.h"

namespace orvo {
namespace {

// The third hold tick opens the chest instead of shaking it.
constexpr int kTicksToOpen = 3;

// These helpers take null as nothing to do, so a scene field left unset costs its own effect but
// does not stop the chest's logic.
void show(GameObject* object, bool on) {
    if (object) object->setActive(on);
}
void play(Animator* animator, const char* state) {
    if (animator) animator->play(state);
}
void play(ParticleSystem* particles) {
    if (particles) particles->play();
}
void stop(ParticleSystem* particles) {
    if (particles) particles->stop();
}
void playOnce(AudioSource* source, const char* clip) {
    if (source) source->playOneShot(clip);
}

} // namespace

void TreasureBox::describe(Fields& f) {
    f.field("anim", anim);
    f.field("sound", sound);
    f.field("goldlight", goldlight);
    f.field("treBoxGameObj", treBoxGameObj);
    f.field("infoText", infoText);
    f.field("t1Img", t1Img);
    f.field("t2Img", t2Img);
    f.field("t1", t1);
    f.field("t2", t2);
    f.field("openTreParticle", openTreParticle);
    f.field("finalResult", finalResult);
    f.field("showPanelAnim", showPanelAnim);
    f.field("shakeParticle", shakeParticle);
    f.field("audio2", audio2);
    f.field("enBtnObj", enBtnObj);
    f.field("oddsText", oddsText);
    f.field("oddsObj", oddsObj);
    f.field("wearHintText", wearHintText);
}

void TreasureBox::awake() { me = this; }

void TreasureBox::start() { initThis(); }

void TreasureBox::onDestroy() {
    // Another chest may have taken me in its awake by now; the end of the old one must not clear
    // it.
    if (me == this) me = nullptr;
}

void TreasureBox::update() {
    bossTimerControllerInUpdate();
    boxAction_update();
    finalAction();
}

bool TreasureBox::startThisStatic(BossTreasure bossTreasure) {
    // Without a chest nothing is drawn or granted, and the false keeps
    // UIController::showNextRankInfo from raising a pause that no chest would lower.
    if (!me) {
        Debug::logError("a boss fell but the scene has no treasure chest; box " +
                        std::to_string(static_cast<int>(bossTreasure)) + " is skipped");
        return false;
    }
    me->startThis(bossTreasure);
    return true;
}

void TreasureBox::startThis(BossTreasure bossTreasure) {
    show(infoText, true);
    show(oddsObj, true);
    // Kept until openChest draws from it. A later setTheBossTreasure changes the box that is drawn
    // but leaves oddsText as it was.
    nowBossTreasure = bossTreasure;
    if (oddsText) oddsText->text = EquipmentControler::Action::odds_boxText(bossTreasure);
    startThis();
}

void TreasureBox::startThis() {
    show(treBoxGameObj, true);
    play(anim, "idle");
    isThisStarted = true;
    stop(goldlight);
}

void TreasureBox::setTheBossTreasure(BossTreasure bossTreasure) { nowBossTreasure = bossTreasure; }

void TreasureBox::pointEnterBox() {
    // A closing chest takes no hold: a finger kept on it while it hides would never be lifted
    // (a hidden chest hears no release) and would open the next chest by itself.
    if (isAlreadyCompleteThis || !isThisStarted) return;
    // The first shake comes on entering, before any tick, so a full hold shakes three times: here
    // and on ticks one and two.
    almostOpen();
    isIn = true;
}

void TreasureBox::pointUpBox() {
    isIn = false;
    // An opened chest is left alone, since lifting the finger would otherwise replace its open
    // state with idle.
    if (isThisStarted && !isAlreadyCompleteThis) play(anim, "idle");
}

// start uses up isFirstTime, so later calls take the closing branch. The resets before the branch
// serve both cases and make the chest deaf to holds before it begins to close.
void TreasureBox::initThis() {
    show(infoText, false);
    show(oddsObj, false);
    pointCounter = 0;
    boxPointTimer.resetThis();
    isThisStarted = false;
    playOpenSound = false;
    stop(goldlight);
    isAlreadyCompleteThis = false;
    initTreasureShow();
    isIn = false;
    show(enBtnObj, false);
    if (isFirstTime) {
        // The first frame: nothing on screen, nothing started.
        show(treBoxGameObj, false);
        isFirstTime = false;
        return;
    }
    // Continue: the chest closes now, hides and lets the fight go on a second later.
    closeBox();
    // Two flags, because hiding the chest and ending the pause are separate:
    // readyStartBossFightingTimer can ask for the second alone.
    isFinalAction = true;
    isNeedToStartReadyBossTimer = true;
}

void TreasureBox::playFireWorkParticles() {
    if (me) play(me->openTreParticle);
}

void TreasureBox::almostOpen() {
    play(anim, "shake");
    playOnce(sound, "almostSound");
    play(shakeParticle);
}

void TreasureBox::playBox() {
    FightSoundController::playShowBoxSound();
    play(anim, "open");
}

void TreasureBox::closeBox() { play(anim, "close"); }

void TreasureBox::randomTreasure(BossTreasure box) {
    // Granted and stored here, before anything is shown.
    const std::vector<EquipmentsID> rewards = EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(box);
    show(finalResult, true);
    // The size is checked for each slot. A slot without a reward keeps the text from
    // initTreasureShow, and a third reward would have no slot to appear in.
    if (rewards.size() > 0) showReward(t1Img, t1, rewards[0]);
    if (rewards.size() > 1) showReward(t2Img, t2, rewards[1]);
    showWearHint(rewards);
    play(openTreParticle);
}

std::string TreasureBox::wearHintFor(EquipmentType slot) {
    // Stays empty for a value outside the cases, which leaves the sentence without a slot name.
    // EquipmentType::boot gives "Wear it in EQUIPMENT: BOOTS".
    const char* name = "";
    switch (slot) {
    case EquipmentType::head: name = "HEAD"; break;
    case EquipmentType::body: name = "BODY"; break;
    case EquipmentType::ring: name = "RING"; break;
    case EquipmentType::weapon: name = "WEAPON"; break;
    case EquipmentType::boot: name = "BOOTS"; break;
    case EquipmentType::glove: name = "GLOVES"; break;
    case EquipmentType::otherHand: name = "OFF HAND"; break;
    }
    return std::string("Wear it in EQUIPMENT: ") + name;
}

void TreasureBox::showWearHint(const std::vector<EquipmentsID>& rewards) {
    if (!wearHintText) return;
    // Cleared before the early returns, so the hint of an earlier chest cannot stay on this panel.
    wearHintText->text.clear();
    SettingsStore& store = SettingsStore::current();
    if (rewards.empty() || store.getInt(kWearHintShownKey) == 1) return;
    // A first chest that gives a skill point leaves the hint to the first one with an item.
    const EquipmentInstance* item = Equipment::findEquipment(rewards[0]);
    if (!item) return;
    wearHintText->text = wearHintFor(item->getThisType());
    // Stored only once the hint is really on the panel; a scene without wearHintText returned
    // above and leaves it for a later chest.
    store.setInt(kWearHintShownKey, 1);
}

void TreasureBox::showReward(Image* picture, Text* name, EquipmentsID id) {
    if (picture) picture->sprite = EquipmentManager::getTargetEquipmentSpriteName(id);
    if (!name) return;
    const auto record = EquipmentManager::getTragetEquipmentInstance(id);
    // An id without a record still gets a text, the same one an unfilled slot shows.
    name->text = record ? record->getThisName() : kNoRewardText;
}

void TreasureBox::initTreasureShow() {
    if (wearHintText) wearHintText->text.clear();
    for (Image* picture : {t1Img, t2Img})
        if (picture) picture->sprite.clear();
    for (Text* name : {t1, t2})
        if (name) name->text = kNoRewardText;
    stop(openTreParticle);
    show(finalResult, false);
}

// Ends the wait that showNextRankInfo began, then lowers its own request and resets the timer so
// that the next chest gets the full delay.
void TreasureBox::startBossFighting() {
    UIController::isShowNextRankInfo = false;
    isNeedToStartReadyBossTimer = false;
    bossFightingTimer.resetThis();
}

void TreasureBox::readyStartBossFightingTimer() { isNeedToStartReadyBossTimer = true; }

void TreasureBox::bossTimerControllerInUpdate() {
    if (isNeedToStartReadyBossTimer) bossFightingTimer.ifTimerOkDo([this] { startBossFighting(); });
}

void TreasureBox::boxAction_update() {
    if (!isThisStarted) return;
    if (isIn) {
        // Ticks take pointCounter from 0 to 3. The update after the third finds it equal to
        // kTicksToOpen and opens the chest, so counting and opening fall in different updates.
        if (!isAlreadyCompleteThis && pointCounter < kTicksToOpen) {
            boxPointTimer.ifTimerOkDoLoop([this] { countHoldTick(); });
        } else if (!isAlreadyCompleteThis && pointCounter == kTicksToOpen) {
            openChest();
        }
    } else if (!isAlreadyCompleteThis) {
        // A released hold starts over.
        pointCounter = 0;
        // Resetting the counter alone is not enough: time already gathered towards a tick would
        // count for the next hold.
        boxPointTimer.resetThis();
    }
    playAudio2Sound();
    // The reveal sound waits until the source has finished the opening sound. Without a source
    // nothing is played and the flag is still cleared.
    if (playOpenSound && !(sound && sound->isPlaying())) {
        playOnce(sound, "t_showImage");
        playOpenSound = false;
    }
}

void TreasureBox::countHoldTick() {
    // Over a full hold before is 0, 1 and 2. The first two shake the chest; the third does not,
    // because openChest follows with the open animation.
    const int before = pointCounter++;
    if (before != kTicksToOpen - 1) almostOpen();
}

void TreasureBox::openChest() {
    // The hint and the odds are about the closed chest; the reward panel takes their place.
    show(infoText, false);
    show(oddsObj, false);
    playBox();
    playOnce(sound, "t_openChest");
    Vibration::chestOpening();
    // Stops the next update from opening the chest again, which would draw and grant a second
    // reward while the finger is still down.
    isAlreadyCompleteThis = true;
    playOpenSound = true;
    play(goldlight);
    randomTreasure(nowBossTreasure);
    isNeedToPlayAudio2 = true;
    play(showPanelAnim, "show");
    show(enBtnObj, true);
}

void TreasureBox::playAudio2Sound() {
    if (!isNeedToPlayAudio2) return;
    audio2Timer.ifTimerOkDo([this] {
        playOnce(audio2, "SpecialPowerUp");
        // Lowering the flag is what limits this to one sound for each opening; the reset readies
        // the timer for the next chest.
        isNeedToPlayAudio2 = false;
        audio2Timer.resetThis();
    });
}

void TreasureBox::finalAction() {
    // The flag is tested first, so the timer is not asked before initThis has closed the chest.
    if (!isFinalAction || !finalActionTimer.isTimerOK()) return;
    isFinalAction = false;
    finalActionTimer.resetThis();
    show(treBoxGameObj, false);
}

} // namespace orvo
