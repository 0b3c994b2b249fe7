/*
 * Runs the pharmacy page, where watching a rewarded advertisement earns a random potion. adsBtn
 * only records a request; checkADSituation_update acts on it and moves nowADSituation from idle
 * through start to show, and the advertisement's callbacks bring it back to idle. A success adds
 * the potion through PotionController, then shows the reward and refreshes the counters outside
 * the page. A failure hides the reward and changes the message.
 */
#include "game/flow/PharmancyController.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ADSManager.h"
#include "game/battle/PotionController.h"
#include "game/flow/KingdomController.h"

namespace orvo {
namespace {

void setShown(GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

} // namespace

void PharmancyController::describe(Fields& f) {
    f.field("success", success);
    f.field("fail", fail);
    f.field("inThisSound", inThisSound);
    f.field("outThisSound", outThisSound);
    f.field("soundPlayer", soundPlayer);
    f.field("pharmancyPage", pharmancyPage);
    f.field("roleMessage", roleMessage);
    f.field("potionImgobj", potionImgobj);
    f.field("potionImg", potionImg);
    f.field("potionNum", potionNum);
    f.field("potion1Img", potion1Img);
    f.field("potion2Img", potion2Img);
    f.field("potion3Img", potion3Img);
    f.field("potion4Img", potion4Img);
    f.field("outPotionNum1", outPotionNum1);
    f.field("outPotionNum2", outPotionNum2);
    f.field("outPotionNum3", outPotionNum3);
    f.field("outPotionNum4", outPotionNum4);
    f.field("isGoogleMode", isGoogleMode);
}

void PharmancyController::start() {
    setShown(pharmancyPage, false);
    // The counters are read after this call, so any potions it changes are shown correctly from
    // the start.
    PotionController::firstPlayAction();
    updateOutSidePotionNum();
}

void PharmancyController::startThis(bool playSound) { openThis(playSound); }

void PharmancyController::openThis(bool playSound) {
    setShown(pharmancyPage, true);
    playOnce(inThisSound);
    say(kWelcomeMessage);
    // Clears a reward left on display by an earlier visit, so the page opens with the welcome
    // message alone.
    closePotionRewardInfo();
    if (playSound) playOnce(inThisSound);
}

void PharmancyController::leaveBtn(bool playSound) {
    closeThis(playSound);
    updateOutSidePotionNum();
}

void PharmancyController::closeThis(bool playSound) {
    setShown(pharmancyPage, false);
    if (playSound) playOnce(outThisSound);
}

// Presses are ignored unless the state is idle, so a second advertisement cannot be requested
// while one is pending or showing.
void PharmancyController::adsBtn() {
    if (nowADSituation == AdProcess::idle) nowADSituation = AdProcess::start;
}

void PharmancyController::checkADSituation_update() {
    if (nowADSituation != AdProcess::start) return;
    // Without a live adapter no advertisement could report back.
    if (isGoogleMode || !ADSManager::me || !ADSManager::isReadyToShowThisRewarded()) {
        // Back to idle, so the player can press the button again later; staying in start would
        // repeat the refusal on every check.
        nowADSituation = AdProcess::idle;
        playOnce(fail);
        say(kNotReadyMessage);
        closePotionRewardInfo();
        return;
    }
    // The service may report after this page is gone.
    const std::weak_ptr<void> alive = lifeToken();
    // The callbacks hold this as a bare pointer, so they must test the token before touching any
    // member. The token is held weakly because a shared copy would keep it alive and the test
    // would never find it expired.
    ADSManager::showRewardedVideo(
        [this, alive] {
            if (!alive.expired()) successAction();
        },
        [this, alive] {
            if (!alive.expired()) failAction();
        });
    nowADSituation = AdProcess::show;
}

void PharmancyController::successAction() {
    rewardAction(true);
    nowADSituation = AdProcess::idle;
}

void PharmancyController::failAction() {
    rewardAction(false);
    nowADSituation = AdProcess::idle;
}

void PharmancyController::rewardAction(bool isSuccess) {
    if (isSuccess) {
        playOnce(success);
        // The potion is added here, so the counters have to be refreshed after this call to
        // include it.
        getRandomPotion();
        say(kSuccessMessage);
        updateOutSidePotionNum();
        return;
    }
    playOnce(fail);
    closePotionRewardInfo();
    say(kFailMessage);
}

// Turns a draw from 1 to 10 into a quantity: 1 and 2 give one potion, 3 to 6 give two, 7 and 8
// give three, 9 and 10 give four. Two potions therefore cover four of the ten draws, and the other
// quantities two each.
std::int32_t PharmancyController::quantityOfDraw(std::int32_t draw) {
    if (draw <= 2) return 1;
    if (draw <= 6) return 2;
    if (draw <= 8) return 3;
    return 4;
}

void PharmancyController::getRandomPotion() {
    openPotionRewardInfo();
    // The upper bound is not included, so kind runs from 1 to 4 and the quantity draw below from 1
    // to 10. A kind of 5 would read past the end of kAdd.
    const std::int32_t kind = Random::range(1, 5);
    const std::int32_t quantity = quantityOfDraw(Random::range(1, 11));
    Debug::log("pharmacy: potion " + std::to_string(kind) + " x" + std::to_string(quantity));
    constexpr setPotionNum kAdd[] = {&PotionController::setPotion01, &PotionController::setPotion02,
                                     &PotionController::setPotion03, &PotionController::setPotion04};
    // kAdd is in potion order, so kind 3 picks index 2, setPotion03. The same kind chooses the
    // picture, which keeps the potion shown and the potion added the same.
    setPotionInfo(kind, potionImg, potionNum, kAdd[kind - 1], quantity);
}

void PharmancyController::setPotionInfo(std::int32_t potion, Image* shownImg, Text* numTxt, setPotionNum setAction,
                                        std::int32_t quantity) {
    // The potion is added before anything is drawn, so the player receives it even when the image
    // or the text is not set.
    setAction(quantity);
    const std::string* pictures[] = {&potion1Img, &potion2Img, &potion3Img, &potion4Img};
    if (shownImg && potion >= 1 && potion <= 4) shownImg->sprite = *pictures[potion - 1];
    if (numTxt) numTxt->text = std::to_string(quantity);
}

void PharmancyController::openPotionRewardInfo() { setShown(potionImgobj, true); }

void PharmancyController::closePotionRewardInfo() {
    // The number goes back to 0 so that an old quantity is not left in the label when the panel
    // opens again.
    if (potionNum) potionNum->text = "0";
    setShown(potionImgobj, false);
    playOnce(outThisSound);
}

// The numbers shown are what KingdomController::shownCount returns for the potion's key and count,
// not the raw count, so a change to how they are displayed belongs there. A label that is not set
// is skipped.
void PharmancyController::updateOutSidePotionNum() {
    const std::pair<Text*, PotionTypes> counts[] = {{outPotionNum1, PotionTypes::potion1},
                                                    {outPotionNum2, PotionTypes::potion2},
                                                    {outPotionNum3, PotionTypes::potion3},
                                                    {outPotionNum4, PotionTypes::potion4}};
    for (const auto& [text, type] : counts)
        if (text)
            text->text = std::to_string(
                KingdomController::shownCount(PotionController::keyOf(type), PotionController::getPotionNum(type)));
}

void PharmancyController::playOnce(const std::string& clip) {
    if (soundPlayer && !clip.empty()) soundPlayer->playOneShot(clip);
}

void PharmancyController::say(const std::string& message) {
    if (roleMessage) roleMessage->text = message;
}

} // namespace orvo
