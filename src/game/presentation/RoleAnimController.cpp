/*
 * Plays an animation for a role by turning two enums into an animator and a state name.
 * playRoleAnim looks the animator up with animatorOf and passes it to switchAnim, which gets the
 * name from stateOf; if either has no match, nothing plays. The animators are read from the
 * component that start finds on the controller object, so the fields filled in on that one decide
 * what moves.
 */
#include "game/presentation/RoleAnimController.h"

#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"

namespace orvo {

void RoleAnimController::describe(Fields& f) {
    f.field("heroKnightLv1Anim", heroKnightLv1Anim);
    f.field("heroKnightLv10Anim", heroKnightLv10Anim);
    f.field("heroKnightLv20Anim", heroKnightLv20Anim);
    f.field("heroFighterLv1Anim", heroFighterLv1Anim);
    f.field("heroFighterLv10Anim", heroFighterLv10Anim);
    f.field("heroFighterLv20Anim", heroFighterLv20Anim);
    f.field("bossLv01", bossLv01);
    f.field("bossLv02", bossLv02);
    f.field("bossLv03", bossLv03);
    f.field("bossLv04", bossLv04);
    f.field("bossLv05", bossLv05);
    f.field("bossLv06", bossLv06);
    f.field("bossLv07", bossLv07);
    f.field("bossLv08", bossLv08);
    f.field("bossLv09", bossLv09);
    f.field("bossLv10", bossLv10);
    f.field("bossLv11", bossLv11);
    f.field("controller", controller);
}

void RoleAnimController::start() {
    // Without a controller object this becomes null, and playRoleAnim then ignores its requests.
    animController = controller ? controller->getComponent<RoleAnimController>() : nullptr;
}

Animator* RoleAnimController::animatorOf(ROLE role) const {
    // The position has to equal the numeric value of ROLE: 0 is heroKnightLv1Anim, 6 is bossLv01
    // and 16 is bossLv11. An entry put in the middle without the same change to the enum would
    // make later roles move the wrong figure.
    Animator* const byRole[] = {heroKnightLv1Anim, heroKnightLv10Anim, heroKnightLv20Anim, heroFighterLv1Anim,
                                      heroFighterLv10Anim, heroFighterLv20Anim, bossLv01, bossLv02, bossLv03,
                                      bossLv04, bossLv05, bossLv06, bossLv07, bossLv08, bossLv09, bossLv10, bossLv11};
    const int index = static_cast<int>(role);
    // The limit comes from the array itself, so it follows when entries are added; a value outside
    // it counts as a role without an animator.
    if (index < 0 || index >= static_cast<int>(std::size(byRole))) return nullptr;
    return byRole[index];
}

// Two state names differ from their enumerators: takeDamage plays "take" and life plays "idle". A
// null result tells switchAnim to leave the current animation alone.
const char* RoleAnimController::stateOf(ANIM anim) {
    switch (anim) {
    case ANIM::attack: return "attack";
    case ANIM::death: return "death";
    case ANIM::takeDamage: return "take";
    case ANIM::run: return "run";
    case ANIM::life: return "idle";
    default: return nullptr;
    }
}

void RoleAnimController::playRoleAnim(ANIM anim, ROLE role) {
    if (!animController) return;
    if (Animator* roleAnim = animController->animatorOf(role)) switchAnim(roleAnim, anim);
}

void RoleAnimController::switchAnim(Animator* roleAnim, ANIM anim) {
    const char* state = stateOf(anim);
    if (roleAnim && state) roleAnim->play(state);
}

void RoleAnimController::stopRoleAnim(Animator*, ANIM) {}

} // namespace orvo
