#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/heroes/PlayableHero.h"

namespace orvo {

// The sturdy job: more life and defence, heals, a chance to rise again after death, damage
// reduction and counter-strikes. Skills fire by chance from the buttons and from blows received,
// as strong as the stored skill counts at the moment they run.
class HeroKnight : public PlayableHero {
public:
    using PlayableHero::attack;

    GameObject* knightHeroLv1 = nullptr;
    GameObject* knightHeroLv10 = nullptr;
    GameObject* knightHeroLv20 = nullptr;
    // The life text, refreshed every frame.
    static inline std::string hp;
    // The live Knight, set when it is created.
    static inline HeroKnight* me = nullptr;
    ROLE nowKnightRole = ROLE::Knight_Hero01;

    // The skill chances of the balance numbers in force, in percent.
    static float attackHealChance();
    static float attackStrikeChance();
    static float counterChance();
    static float maxReviveChance();
    static float maxEnergyHealChance();
    static constexpr std::int32_t kMaxReduction = 80;
    static constexpr float kLifeButtonEnergy = 5.f;

    HeroKnight() : PlayableHero(kKnightEnergyRateFactor) {}
    ~HeroKnight() override;
    void describe(Fields& f) override;

    // One blow of damageIn at role, without the swing sound.
    void attack(RoleTemplate& role, std::int32_t damageIn);
    void increaseLife() override;
    void increaseLifeBtn() override;
    void energyIncreaseAction() override;
    void energyFullAction() override;
    void setMeRole(ROLE role) override { nowKnightRole = role; }
    void showHero_NeedAfterSetHero();

    // Creation: more life and attack.
    void skill_01() override;
    // Creation: more defence and regeneration.
    void skill_o2() override;
    // Life button: 5 energy and a strike of a fifth of the maximum energy.
    void skill02();
    // Normal attack: a small heal and a strike.
    void skill_o3() override;
    // Life gone: rise again at half life, or die.
    void skill_o4() override;
    // Normal attack: a heavy strike.
    void skill_o5() override;
    // Blow received: damage reduction, then a chance of a counter-strike.
    void skill_o6() override;
    // Energy step: a free heal.
    void skill_o6_();

    // The chance in percent that skill 6 reduces a blow, for p points.
    static float reductionChance(std::int32_t points);

    // me's record; me must be live.
    static RoleAttribute& getThisAttr();
    static void resetStatics();

protected:
    void awake() override;
    void start() override;

    ROLE animRole() const override { return nowKnightRole; }
    std::array<GameObject*, 3> figures() const override { return {knightHeroLv1, knightHeroLv10, knightHeroLv20}; }
    ROLE firstLook() const override { return ROLE::Knight_Hero01; }
    void showLifeText(std::string text) override { hp = std::move(text); }
    const std::string& shownLifeText() const override { return hp; }
    void onBlowReceived() override { skill_o6(); }
    void onLifeGone() override { skill_o4(); }
    HeroJob skillJob() const override { return HeroJob::Knight; }
    void openNormalAttack() override;
};

} // namespace orvo
