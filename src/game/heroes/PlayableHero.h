#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/combat/RoleTemplate.h"
#include "game/heroes/HeroAttrSteps.h"
#include "game/presentation/LogTypes.h"

namespace orvo {

class GameObject;
class ParticleControler;
class RoleAnimController;
class UIController;

// What the Knight and the Fighter share: the record built in two stages, the blow received up to
// the job's own skill, heals, strikes, the full-energy effect, the life text and the figure of the
// level band. Each job adds its skills and its energy rules.
class PlayableHero : public RoleTemplate, public HeroAttrSteps {
public:
    using RoleTemplate::attack;

    RoleAnimController* animController = nullptr;
    ParticleControler* particleController = nullptr;
    // The HUD whose hero bars the hero fills directly.
    UIController* uiController = nullptr;

    bool isMaxEnergy = false;
    // Multiplier of the damage of blows received.
    float reduceDamagePercent = 1.f;
    // Finally dead: every operation but the life text is ignored from then on.
    bool isDeathrole = false;
    RoleAttribute attr;
    RoleTemplate* enemy = nullptr;

    void attackBtn() override;
    // The normal attack: the job's two attack skills, then one blow of atk.
    void attack(RoleTemplate& role) override;
    // A strike: one blow of exactly damageIn at the current enemy (skills, finisher, potions, dragon).
    void attack(std::int32_t damageIn);
    void takeDamage(float damage, float criticalProbability, float additionalDamage) override;
    bool isDeath() override { return isDeathrole; }
    void increaseEnergyBtn() override;
    // The full-energy effect, started again with a log line whenever it ends while the energy stays full.
    void playUpdateEnergyAnim() override;
    void lifeFullAction() override {}
    void lifeIncreaseAction() override {}
    std::int32_t additionalAddEnergy() override { return 0; }
    std::int32_t additionalAddLife() override { return 0; }
    void setEnemy(RoleTemplate* newEnemy) override { enemy = newEnemy; }
    RoleAttribute& getThisRoleAttr() override { return attr; }

    // ⌈life⌉ "/" ⌈max life⌉, as the battle's life label shows it.
    std::string lifeText() const;

protected:
    explicit PlayableHero(float energyRateFactor) : HeroAttrSteps(energyRateFactor) {}

    // Base record of the saved job and the creation-time skills; bars reset, figures hidden.
    void buildAtCreation();
    // Look and equipment, on the first frame.
    void addLookAndEquipment();

    void describeShared(Fields& f);
    // Every frame: the full-energy effect while alive, the life text always.
    void update() override;

    // The look the animations and the figure follow.
    virtual ROLE animRole() const = 0;
    virtual void showLifeText(std::string text) = 0;
    // What the life label holds now.
    virtual const std::string& shownLifeText() const = 0;
    virtual std::array<GameObject*, 3> figures() const = 0;
    virtual ROLE firstLook() const = 0;
    // The job's own skill between the two rolls and the damage formula of a received blow.
    virtual void onBlowReceived() = 0;
    // Life reached 0 (already set to 0, the death animation asked for).
    virtual void onLifeGone() = 0;
    // The job whose creation-time skills the record gets.
    virtual HeroJob skillJob() const = 0;
    // The two attack skills that open a normal attack.
    virtual void openNormalAttack() = 0;

    // Only the figure of the level band visible; a look of another job changes nothing.
    void showFigureOf(ROLE look);
    void die();
    // One heal of the given amount while life is below the maximum; the effect and sound always.
    void healBy(float amount);
    // One blow of damageIn at role: log line, animation, attack effect, and the swing sound on request.
    void blow(RoleTemplate& role, std::int32_t damageIn, bool withSound);
    void playAnim(ANIM anim);
    void fillLifeBar(float fraction);
    void fillEnergyBar(float fraction);
    static void logLine(const std::string& text, PURPOSE purpose);
    static std::int32_t skillPoints(Skill skill);
    // Truncated toward zero and held inside the integer range (no number counts as 0).
    static std::int32_t wholeNumber(float value);

private:
    void showLife();

    // The life text last given to the label and the two values it was made from.
    std::string lifeTextShown_;
    float lifeShown_ = 0.f;
    float maxLifeShown_ = 0.f;
    bool lifeTextMade_ = false;
};

} // namespace orvo
