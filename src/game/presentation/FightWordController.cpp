#include "game/presentation/FightWordController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/TextMesh.h"
#include "game/presentation/FightSoundController.h"

namespace orvo {

namespace {

void playState(Animator* animator, const char* state) {
    if (animator) animator->play(state);
}
} // namespace

const std::vector<std::string>& EnumNameTable<WordAnim>::names() {
    static const std::vector<std::string> n = {"miss", "cri", "thump"};
    return n;
}

void FightWordController::describe(Fields& f) {
    f.field("missWord", missWord);
    f.field("criWord", criWord);
    f.field("thumpWord", thumpWord);
    f.field("criParticle", criParticle);
    f.field("hpUp", hpUp);
    f.field("txtm", txtm);
    f.field("bossHpDown", bossHpDown);
    f.field("bosstxtm", bosstxtm);
}

void FightWordController::awake() { me = this; }

void FightWordController::onDestroy() {
    if (me == this) me = nullptr;
}

void FightWordController::playWordAnim(WordAnim animName) {
    if (!me) return;
    switch (animName) {
    case WordAnim::miss: playState(me->missWord, "action"); break;
    case WordAnim::cri:
        playState(me->criWord, "action");
        if (me->criParticle) me->criParticle->play();
        FightSoundController::playCriSound();
        break;
    case WordAnim::thump: playState(me->thumpWord, "action"); break;
    default: break;
    }
}

void FightWordController::playHpUpWord(std::int32_t value) {
    if (!me) return;
    if (me->txtm) me->txtm->text = "+" + std::to_string(value);
    playState(me->hpUp, "word");
}

void FightWordController::playBossDownHpWord(std::int32_t value) {
    if (!me) return;
    if (me->bosstxtm) me->bosstxtm->text = "-" + std::to_string(value);
    playState(me->bossHpDown, "word");
}

} // namespace orvo
