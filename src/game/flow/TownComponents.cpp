#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/flow/LearningScene.h"
#include "game/flow/HoldRepeatButton.h"
#include "game/flow/ShowHeroAtt.h"
#include "game/guide/SkillPointBadge.h"

namespace orvo {

// The kingdom and skill learning, and what leads a player there.
void registerTownComponents() {
    defineComponent<LearningScene>("LearningScene")
        .method("addSkill01", &LearningScene::addSkill01)
        .method("addSkill02", &LearningScene::addSkill02)
        .method("addSkill03", &LearningScene::addSkill03)
        .method("addSkill04", &LearningScene::addSkill04)
        .method("addSkill05", &LearningScene::addSkill05)
        .method("addSkill06", &LearningScene::addSkill06)
        .method("knightLearnSkillBtndown", &LearningScene::knightLearnSkillBtndown)
        .method("fighterLearnSkillBtnDown", &LearningScene::fighterLearnSkillBtnDown)
        .method("leaveBtn", &LearningScene::leaveBtn)
        .method("startAdAndGetNewSkillPoint", &LearningScene::startAdAndGetNewSkillPoint)
        .method("successGetNewSkillPoint", &LearningScene::successGetNewSkillPoint);
    defineComponent<ShowHeroAtt>("ShowHeroAtt")
        .method("openAttr", &ShowHeroAtt::openAttr)
        .method("closeAttr", &ShowHeroAtt::closeAttr);
    defineComponent<HoldRepeatButton>("HoldRepeatButton");
    // The guide's badge: the unspent points on the buttons that lead to spending them.
    defineComponent<SkillPointBadge>("SkillPointBadge");
}

} // namespace orvo
