#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"
#include "game/equipment/BossTreasure.h"
#include "game/equipment/EquipmentType.h"
#include "game/equipment/EquipmentsID.h"

namespace orvo {

class Animator;
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
class Text;

// The chest a fallen boss leaves. Held for three ticks of `boxPointTimer` it shakes, opens with
// light, sound and fireworks, and shows the reward, which is drawn, granted and stored at that
// moment. Continue closes it; a second later the chest is hidden and the fight is released.
class TreasureBox : public Component {
public:
    Animator* anim = nullptr;
    AudioSource* sound = nullptr;
    ParticleSystem* goldlight = nullptr;
    GameObject* treBoxGameObj = nullptr;
    // Set on creation.
    static inline TreasureBox* me = nullptr;
    GameObject* infoText = nullptr;
    VsTimer boxPointTimer{0.7f};
    int pointCounter = 0;
    // The pointer is held on the chest.
    static inline bool isIn = false;
    bool isAlreadyCompleteThis = false;
    Image* t1Img = nullptr;
    Image* t2Img = nullptr;
    Text* t1 = nullptr;
    Text* t2 = nullptr;
    ParticleSystem* openTreParticle = nullptr;
    GameObject* finalResult = nullptr;
    Animator* showPanelAnim = nullptr;
    ParticleSystem* shakeParticle = nullptr;
    bool playOpenSound = false;
    VsTimer audio2Timer{0.24f};
    bool isNeedToPlayAudio2 = false;
    AudioSource* audio2 = nullptr;
    bool isFirstTime = true;
    GameObject* enBtnObj = nullptr;
    VsTimer bossFightingTimer{1.f};
    bool isNeedToStartReadyBossTimer = false;
    bool isFinalAction = false;
    VsTimer finalActionTimer{1.f};
    bool isThisStarted = false;
    BossTreasure nowBossTreasure = BossTreasure::box1;
    // The chances of the box shown, as read from its treasure list.
    Text* oddsText = nullptr;
    // The strip that holds oddsText: it goes with the hint once the chest opens.
    GameObject* oddsObj = nullptr;
    // On the reward panel of the first chest that gives an item: where the item is worn.
    Text* wearHintText = nullptr;

    void describe(Fields& f) override;

    // Shows the chest of that box, waiting for a hold. False (and an error line) when the scene
    // has no chest, so the caller need not wait for one that never closes.
    static bool startThisStatic(BossTreasure bossTreasure);
    void startThis(BossTreasure bossTreasure);
    // The same without the hint and without choosing the box.
    void startThis();
    void setTheBossTreasure(BossTreasure bossTreasure);

    // Scene events of the chest: the pointer enters it / is released. Only a waiting chest
    // counts a hold.
    void pointEnterBox();
    void pointUpBox();
    // First frame: everything hidden. Later (the continue button): close the chest and release
    // the fight after the delay.
    void initThis();
    static void playFireWorkParticles();

    void almostOpen();
    void playBox();
    void closeBox();
    // Draws, grants and stores the box's reward, then shows it.
    void randomTreasure(BossTreasure box);
    void initTreasureShow();
    void startBossFighting();
    void readyStartBossFightingTimer();

    // Back to a run without a live chest and without a held pointer; for tests.
    static void resetStatics() {
        me = nullptr;
        isIn = false;
    }

    static constexpr const char* kNoRewardText = "error!!";
    // 1 once a reward panel has said where its item is worn.
    static constexpr const char* kWearHintShownKey = "orvo.battle.wearHintShown";

    // "Wear it in EQUIPMENT: " and the slot's name as the equipment page labels it.
    static std::string wearHintFor(EquipmentType slot);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void bossTimerControllerInUpdate();
    void boxAction_update();
    void finalAction();
    void countHoldTick();
    void openChest();
    void playAudio2Sound();
    void showReward(Image* picture, Text* name, EquipmentsID id);
    void showWearHint(const std::vector<EquipmentsID>& rewards);
};

} // namespace orvo
