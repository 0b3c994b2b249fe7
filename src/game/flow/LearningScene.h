#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class AsyncOperation;
class AudioSource;
class GameObject;
class Text;

// The skill page of the learning scene: the saved job's six skills with an add button each, the
// unspent and grand-total counters, the help panel and the way back to the kingdom.
class LearningScene : public Component {
public:
    GameObject* knightSkillPlat = nullptr;
    GameObject* fighterSkillPlat = nullptr;
    Text* knightUnUseTotalPointText = nullptr;
    Text* knightTotalPointText = nullptr;
    Text* fighterUnUseTotalPointText = nullptr;
    Text* fighterTotalPointText = nullptr;
    Text* sk1Text = nullptr;
    Text* sk2Text = nullptr;
    Text* sk3Text = nullptr;
    Text* sk4Text = nullptr;
    Text* sk5Text = nullptr;
    Text* sk6Text = nullptr;
    Text* fS1Text = nullptr;
    Text* fS2Text = nullptr;
    Text* fS3Text = nullptr;
    Text* fS4Text = nullptr;
    Text* fS5Text = nullptr;
    Text* fS6Text = nullptr;
    // Set on creation.
    static inline LearningScene* me = nullptr;
    Text* knightSkillPointText = nullptr;
    Text* warriorSkillPointText = nullptr;
    AudioSource* skillSoundAudioSource = nullptr;
    // Sound resource names.
    std::string successAddSkill;
    std::string failAddSkill;
    GameObject* knightLearnTextObj = nullptr;
    GameObject* fighterLearnTextObj = nullptr;
    Text* progressInfo = nullptr;

    // Runtime
    bool isKpush = false;
    bool isFpush = false;
    VsTimer progressTimer{0.1f};
    std::shared_ptr<AsyncOperation> record;

    static constexpr const char* kKnightTitle = "Dragon Knight";
    static constexpr const char* kFighterTitle = "Royal Warrior";

    void describe(Fields& f) override;

    void addSkill01();
    void addSkill02();
    void addSkill03();
    void addSkill04();
    void addSkill05();
    void addSkill06();
    void updateTotalUnUsedText();
    // The spend sound of the store's skill operations: success or refusal, once.
    static void playAddSkillAudio(bool isSuccess);
    void knightLearnSkillBtndown();
    void fighterLearnSkillBtnDown();
    void leaveBtn();
    void checkProgressInfo();
    void startAdAndGetNewSkillPoint() {}
    void successGetNewSkillPoint() {}

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
};

} // namespace orvo
