/*
 * Checks that an animation request for a role reaches the right figure on the battle stage and no
 * other. Requests go through a fighter's own switchboard, which forwards to the one on the stage's
 * battle object, and the outcome is read from the state names of the figures' animators.
 * Out-of-range requests and the return to idle are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/battle/BattleStageFixture.h"
#include "game/presentation/RoleAnimController.h"

namespace orvo::testing {
namespace {

class RoleAnimations : public BattleStage {
protected:
    const char* figurePath(ROLE role) const {
        // Built once and kept for the whole run, so the pointers handed out below stay valid. The
        // order must match the ROLE values: six heroes at 0 to 5, then eleven bosses at 6 to 16.
        static const std::vector<std::string> paths = [] {
            std::vector<std::string> p;
            for (const char* hero : {"Knight_Hero01", "Knight_Hero10", "Knight_Hero20", "Fighter_Hero01",
                                     "Fighter_Hero10", "Fighter_Hero20"})
                p.push_back(std::string("world/heroes/") + hero);
            // The prefix carries the tens digit: 9 gives BOSS0 and 9, 10 gives BOSS1 and 0, 11
            // gives BOSS1 and 1.
            for (int i = 1; i <= 11; ++i) p.push_back((i < 10 ? "world/bosses/BOSS0" : "world/bosses/BOSS1") +
                                                       std::to_string(i % 10));
            return p;
        }();
        return paths[static_cast<std::size_t>(role)].c_str();
    }
    std::vector<Animator*> figures() const {
        std::vector<Animator*> all;
        object("world/heroes").getComponentsInChildren(all);
        object("world/bosses").getComponentsInChildren(all);
        return all;
    }
    // A fighter's own switchboard, forwarding to the stage's one as the fighters' do.
    RoleAnimController& fighterSwitchboard() {
        GameObject& fighter = scene_->createObject("fighter");
        auto& own = fighter.addComponent<RoleAnimController>();
        // Set before the step, so the switchboard has its target when its first frame runs.
        own.controller = &object("battle");
        step();
        return own;
    }
};

TEST_F(RoleAnimations, EachRequestPlaysItsStateOnThatRolesFigureOnly) {
    const struct {
        ANIM anim;
        const char* state;
    } anims[] = {{ANIM::attack, "attack"}, {ANIM::death, "death"}, {ANIM::takeDamage, "take"},
                 {ANIM::run, "run"},       {ANIM::life, "idle"}};
    load();
    RoleAnimController& switchboard = fighterSwitchboard();
    for (int r = 0; r <= static_cast<int>(ROLE::BOSS_11); ++r) {
        const ROLE role = static_cast<ROLE>(r);
        for (const auto& a : anims) {
            // Puts all figures in one known state first, so a figure that was wrongly addressed
            // stands out from those left alone.
            for (Animator* f : figures()) f->play("death");
            switchboard.playRoleAnim(a.anim, role);
            for (Animator* f : figures()) {
                const bool mine = f->gameObject().path() == figurePath(role);
                EXPECT_EQ(f->currentStateName(), mine ? a.state : "death") << figurePath(role) << " " << a.state;
            }
        }
    }
}

TEST_F(RoleAnimations, LifeOnTheSecondKnightPlaysIdleThere) {
    load();
    Animator& knight10 = at<Animator>("world/heroes/Knight_Hero10");
    knight10.play("take");
    fighterSwitchboard().playRoleAnim(ANIM::life, ROLE::Knight_Hero10);
    EXPECT_EQ(knight10.currentStateName(), "idle");
}

TEST_F(RoleAnimations, ValuesOutsideTheEnumerationsAndStopChangeNothing) {
    load();
    RoleAnimController& switchboard = fighterSwitchboard();
    for (Animator* f : figures()) f->play("run");
    // The last role is 16, so 17 is the first value past the end.
    switchboard.playRoleAnim(ANIM::attack, static_cast<ROLE>(17));
    switchboard.playRoleAnim(static_cast<ANIM>(5), ROLE::BOSS_01);
    switchboard.stopRoleAnim(&at<Animator>("world/bosses/BOSS01"), ANIM::run);
    for (Animator* f : figures()) EXPECT_EQ(f->currentStateName(), "run") << f->gameObject().path();
}

TEST_F(RoleAnimations, FiguresGoBackToIdleAfterAMoveButHoldTheirDeath) {
    load();
    object("world/bosses/BOSS05").setActive(true);
    Animator& boss = at<Animator>("world/bosses/BOSS05");
    RoleAnimController& switchboard = fighterSwitchboard();
    for (ANIM move : {ANIM::attack, ANIM::takeDamage, ANIM::run}) {
        switchboard.playRoleAnim(move, ROLE::BOSS_05);
        // One second must be enough for each of these moves to finish and fall back to idle.
        seconds(1.f);
        EXPECT_EQ(boss.currentStateName(), "idle") << static_cast<int>(move);
    }
    switchboard.playRoleAnim(ANIM::death, ROLE::BOSS_05);
    // Three times the wait given to the moves, so a death that fell back to idle like them would
    // be seen.
    seconds(3.f);
    EXPECT_EQ(boss.currentStateName(), "death");
}

} // namespace
} // namespace orvo::testing
