#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleEnums.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class GameObject;
class ParticleControler;
class RoleAnimController;
class Text;

// DEMO ONLY: a stand-in for the battle logic so the battle stage can be seen and heard before
// the battle exists. It trades made-up blows between a hero and the eleven bosses in turn and
// reports them through the real presentation services: log lines, words, sounds, particles,
// animations, bar fills, and at each boss change the portrait, music, background and rank.
// It goes, with its object in the battle scene, when the battle controller arrives.
class StageDemoDriver : public Component {
public:
    ROLE heroRole = ROLE::Knight_Hero01;
    std::vector<GameObject*> heroFigures;  // one per hero look, in ROLE order
    std::vector<GameObject*> bossFigures;  // BOSS01 ... BOSS11
    ParticleControler* heroParticles = nullptr;
    ParticleControler* bossParticles = nullptr;
    RoleAnimController* animController = nullptr;
    Text* hpText = nullptr;
    GameObject* winText = nullptr;
    // Boss life of the demo fights; kept small so the whole sequence passes in a few minutes.
    float bossLife = 160.f;
    float nextRankCountdown = 3.f;

    void describe(Fields& f) override;

    // The restart button of the information panel: plays the stage again.
    void reStartBtn();

    std::int32_t rank() const { return rank_; }
    const RoleAttribute& heroAttr() const { return hero_; }
    const RoleAttribute& bossAttr() const { return boss_; }

protected:
    void start() override;
    void update() override;

private:
    ROLE bossRole() const { return static_cast<ROLE>(static_cast<int>(ROLE::BOSS_01) + rank_ - 1); }
    void bringOnBoss();
    void heroAttack();
    void bossAttack();
    void heroHeal();
    void heroEnergy();
    void bossEnergy();
    void releaseFinisher();
    void bossFalls();
    void refreshBars();
    void showAura(bool on);

    std::int32_t rank_ = 1;
    RoleAttribute hero_;
    RoleAttribute boss_;
    bool bossDown_ = false;
    bool won_ = false;
    VsTimer heroAtkTimer_{0.9f};
    VsTimer bossAtkTimer_{1.3f};
    VsTimer healTimer_{3.1f};
    VsTimer heroEnergyTimer_{0.45f};
    VsTimer bossEnergyTimer_{0.5f};
    VsTimer barTimer_{0.2f};
};

} // namespace orvo
