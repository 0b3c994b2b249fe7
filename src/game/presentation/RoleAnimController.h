#pragma once
#include "engine/core/Component.h"
#include "game/combat/RoleEnums.h"

namespace orvo {

class Animator;
class GameObject;

// The switchboard from a fighter's animation request to a state of that fighter's animator.
// Every fighter's switchboard forwards to the one found on `controller`, which holds the
// seventeen animators (one per ROLE, in its order).
class RoleAnimController : public Component {
public:
    Animator* heroKnightLv1Anim = nullptr;
    Animator* heroKnightLv10Anim = nullptr;
    Animator* heroKnightLv20Anim = nullptr;
    Animator* heroFighterLv1Anim = nullptr;
    Animator* heroFighterLv10Anim = nullptr;
    Animator* heroFighterLv20Anim = nullptr;
    Animator* bossLv01 = nullptr;
    Animator* bossLv02 = nullptr;
    Animator* bossLv03 = nullptr;
    Animator* bossLv04 = nullptr;
    Animator* bossLv05 = nullptr;
    Animator* bossLv06 = nullptr;
    Animator* bossLv07 = nullptr;
    Animator* bossLv08 = nullptr;
    Animator* bossLv09 = nullptr;
    Animator* bossLv10 = nullptr;
    Animator* bossLv11 = nullptr;
    GameObject* controller = nullptr;
    RoleAnimController* animController = nullptr;

    void describe(Fields& f) override;

    void playRoleAnim(ANIM anim, ROLE role);
    void switchAnim(Animator* roleAnim, ANIM anim);
    void stopRoleAnim(Animator* roleAnim, ANIM anim);

    // The animator state an animation request plays; null for a value outside ANIM.
    static const char* stateOf(ANIM anim);
    // This switchboard's animator for a role; null for a value outside ROLE.
    Animator* animatorOf(ROLE role) const;

protected:
    void start() override;
};

} // namespace orvo
