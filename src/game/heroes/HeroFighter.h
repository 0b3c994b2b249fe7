#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/heroes/PlayableHero.h"

namespace orvo {

// The aggressive job: more attack and critical chance, less life and defence, no way back from
// death. Its skills add blows, fill the energy at once and speed up regeneration; its full-energy
// reward raises attack but cuts defence.
class HeroFighter : public PlayableHero {
public:
    using PlayableHero::attack;

    GameObject* fighterHeroLv1 = nullptr;
    GameObject* fighterHeroLv10 = nullptr;
    GameObject* fighterHeroLv20 = nullptr;
    // The live Fighter, set when it is created.
    static inline HeroFighter* me = nullptr;
    // Strength of the full-energy reward; raised by skill 5.
    float upSoulRate = 1.f;
    // Energy on top of the rate in every energy step; set by skill 4.
    std::int32_t energyAddtionReRate = 1;
    // Life on top of lifeGenerationRate in every heal; set by skill 4.
    std::int32_t lifeRegRate = 0;
    ROLE nowRole = ROLE::Fighter_Hero01;
    // The life text, refreshed every frame.
    static inline std::string hp;

    // The skill chances of the balance numbers in force, in percent.
    static float counterChance();
    static std::int32_t maxSkillChance();

    HeroFighter() : PlayableHero(kFighterEnergyRateFactor) {}
    ~HeroFighter() override;
    void describe(Fields& f) override;

    // One blow of damageIn at role, with the swing sound.
    void attack(RoleTemplate& role, std::int32_t damageIn);
    void increaseLife() override;
    void increaseLifeBtn() override;
    void energyIncreaseAction() override;
    void energyFullAction() override;
    void setMeRole(ROLE role) override { nowRole = role; }
    void showHero_NeedAfterSetHero();

    // Creation: more attack and life.
    void skill_01() override;
    // Blow received: a blow back and a heal.
    void skill_o2() override;
    // Normal attack: an extra blow and a lasting damage reduction.
    void skill_o3() override;
    // Life button: the energy and heal bonuses from the skill's points.
    void skill_o4() override;
    // Normal attack and energy step: energy filled, reward strengthened.
    void skill_o5() override;
    // Energy step: a little life and maybe a blow.
    void skill_o6() override;

    // me's record; me must be live.
    static RoleAttribute& getThisAttr();
    static void resetStatics();

protected:
    void awake() override;
    void start() override;

    ROLE animRole() const override { return nowRole; }
    std::array<GameObject*, 3> figures() const override { return {fighterHeroLv1, fighterHeroLv10, fighterHeroLv20}; }
    ROLE firstLook() const override { return ROLE::Fighter_Hero01; }
    void showLifeText(std::string text) override { hp = std::move(text); }
    const std::string& shownLifeText() const override { return hp; }
    void onBlowReceived() override { skill_o2(); }
    void onLifeGone() override { die(); }
    HeroJob skillJob() const override { return HeroJob::Fighter; }
    void openNormalAttack() override;
};

} // namespace orvo
