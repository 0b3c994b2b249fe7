#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "game/combat/RoleEnums.h"
#include "game/combat/VsTimer.h"
#include "game/presentation/FullEnergyReleaseEffective.h"

namespace orvo {

class GameObject;
class RoleTemplate;
class Scrollbar;
struct RoleAttribute;

// The finisher's release bar. Armed at full energy, its marker sweeps 0 -> 1 -> 0 in steps of
// `interval`, one step per `moveTimer` period; where it stands at the release press picks the
// outcome. Position and direction carry over from one finisher to the next.
class FullEnergy : public Component {
public:
    GameObject* scrobarObj = nullptr;
    Scrollbar* bar = nullptr;
    // Set on creation.
    static inline FullEnergy* me = nullptr;
    bool isStartAction = false;
    VsTimer moveTimer{0.05f};
    float interval = 0.1f;
    float nowValue = 0.f;
    bool isPositiveMove = false;

    void describe(Fields& f) override;

    // Shows the bar and sets the marker moving.
    static void startFullEnergyAtcion();
    static void stopAction();
    // The outcome under the marker; stops it and hides the bar.
    static FullEnergyReleaseEffective getNowBarResultAndCloseBar();
    // Heals toward 0 (strongest at 0), blows from 0.5 (strongest at 0.5).
    static FullEnergyReleaseEffective getResult(float barValue);
    // One marker step; nothing while the marker is stopped.
    void keepMoveBar();

    // Back to a run without a live bar; for tests.
    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;
};

// The fight as the energy button sees it: the playing hero (chosen by the saved job; job None
// and a null hero do nothing), its current enemy, and the hero's own attack(damageIn), which
// hits that enemy with exactly that raw damage.
struct FinisherFight {
    HeroJob job = HeroJob::None;
    RoleTemplate* hero = nullptr;
    RoleTemplate* enemy = nullptr;
    std::function<void(std::int32_t damageIn)> heroAttack;
};

// What one outcome does for one job: a heal of `healPercent` of the maximum life, or a blow sized
// with `blowCofficient` whose floating number is sized with `wordCofficient` (so it reads smaller
// than the raw blow).
struct FinisherEffect {
    float healPercent = 0.f;
    float blowCofficient = 0.f;
    float wordCofficient = 0.f;
    bool isHeal() const { return healPercent > 0.f; }
};

// The energy button's three jobs: gather energy below the ceiling, arm the finisher at it, and
// release it once the arming window has counted a second. The battle controller owns the armed
// flag and the window and hands them in.
class FullEnergyFinisher {
public:
    // Runs the outcome; the battle controller's own energyFullFinalAction.
    using FinalAction = std::function<void(FullEnergyReleaseEffective rs)>;

    // The energy button: ignored while the enemy is dead or the chest is on screen.
    static void energyBtn(const FinisherFight& fight, bool& isFullEnergyStatus, VsTimer& energyFullCD,
                          const FinalAction& energyFullFinalAction);
    // Gather, arm or release, without the button's conditions (a potion calls this directly).
    static void energyAction(const FinisherFight& fight, bool& isFullEnergyStatus, VsTimer& energyFullCD,
                             const FinalAction& energyFullFinalAction);
    // Every frame: while armed the window only counts time.
    static void fullEnergyAction(bool isFullEnergyStatus, VsTimer& energyFullCD);
    // The heal or the blow of outcome rs with its floating number, then its particles and sound.
    static void energyFullFinalAction(const FinisherFight& fight, FullEnergyReleaseEffective rs);

    // max(1, trunc(0.1 * enemyMaxLife * energyValue / cofficient)), the raw size of a finisher blow.
    static std::int32_t calculateFullEnergyDamage(float energyValue, float cofficient, float enemyMaxLife);
    // Knight or Fighter numbers of an outcome; nothing for job None.
    static FinisherEffect effectOf(HeroJob job, FullEnergyReleaseEffective rs);

    // The Knight's extra life on every release, after the outcome.
    static constexpr float kKnightReleaseLife = 50.f;
};

} // namespace orvo
