/*
 * Moves combat words to the fighter they concern and starts their animations. awake publishes the
 * instance through the static me and records where the three words were laid out; the static play
 * calls then reach the scene objects through me, place the word first and start its state second.
 * While me is null the play calls do nothing. The heal and damage numbers only receive new text
 * and are never moved.
 */
#include "game/presentation/FightWordController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/TextMesh.h"
#include "game/presentation/FightSoundController.h"

namespace orvo {

namespace {
// Accepts a null animator, so a word that was not assigned is skipped while the rest of the effect
// still runs.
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
    f.field("heroWordSpot", heroWordSpot);
    f.field("bossWordSpot", bossWordSpot);
}

void FightWordController::awake() {
    me = this;
    // The order miss, cri, thump is shared with laidOut_, the array in placeWordOver and the
    // literal indices in playWordAnim, so all of them have to change together.
    const Animator* words[3] = {missWord, criWord, thumpWord};
    for (int i = 0; i < 3; ++i)
        if (words[i]) laidOut_[i] = words[i]->gameObject().localPosition;
}

void FightWordController::onDestroy() {
    // Another instance may have replaced me in its own awake; the check keeps this teardown from
    // clearing that one.
    if (me == this) me = nullptr;
}

void FightWordController::playWordAnim(WordAnim animName) {
    playWordAnim(animName, animName == WordAnim::cri ? LOGType::boss : LOGType::hero);
}

void FightWordController::playWordAnim(WordAnim animName, LOGType over) {
    if (!me) return;
    switch (animName) {
    case WordAnim::miss:
        me->placeWordOver(0, over);
        playState(me->missWord, "action");
        break;
    case WordAnim::cri:
        me->placeWordOver(1, over);
        playState(me->criWord, "action");
        if (me->criParticle) {
            GameObject& burst = me->criParticle->gameObject();
            // Only x is moved, so the burst keeps its own height and depth; passing its current x
            // as the fallback leaves it in place without a spot.
            burst.localPosition.x = me->spotX(burst, over, burst.localPosition.x);
            me->criParticle->play();
        }
        FightSoundController::playCriSound();
        break;
    case WordAnim::thump:
        me->placeWordOver(2, over);
        playState(me->thumpWord, "action");
        break;
    default: break;
    }
}

void FightWordController::placeWordOver(int word, LOGType over) const {
    Animator* const words[3] = {missWord, criWord, thumpWord};
    if (!words[word]) return;
    GameObject& o = words[word]->gameObject();
    // From its laid-out height, not from where a running pop has lifted it.
    const Vec3 laidOut = laidOut_[word];
    // With a spot at local x 3 and a laid-out x of 0.5 the word lands at 3.5; without a spot the
    // fallback 0 gives 0.5 again. Building on the stored layout keeps repeated pops from drifting.
    o.localPosition = {spotX(o, over, 0.f) + laidOut.x, laidOut.y, laidOut.z};
}

// The spot's x in the local space of `inside`'s parent; `fallback` without a spot.
float FightWordController::spotX(const GameObject& inside, LOGType over, float fallback) const {
    const GameObject* spot = over == LOGType::boss ? bossWordSpot : over == LOGType::hero ? heroWordSpot : nullptr;
    if (!spot) return fallback;
    const GameObject* parent = inside.parent();
    if (!parent) return spot->worldPosition().x;
    const float scale = parent->worldScale().x;
    // A parent scaled to zero in x has no usable local coordinate, and the division below would
    // give infinity or NaN.
    if (scale == 0.f) return fallback;
    // Undoes the parent's offset, then its scale: a spot at world x 10 under a parent at 4 with
    // scale 2 gives 3.
    return (spot->worldPosition().x - parent->worldPosition().x) / scale;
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
