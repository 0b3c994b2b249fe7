#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/AnimatorCallbacks.h"
#include "engine/core/Component.h"
#include "game/bosses/AllyEnums.h"
#include "game/combat/RoleEnums.h"
#include "game/combat/VsTimer.h"
#include "game/presentation/FullEnergyReleaseEffective.h"

namespace orvo {

class Animator;
class ParticleSystem;
struct RoleAttribute;

// The dragon ally. A finisher outcome may call it (a roll whose odds the weather sets); it flies
// down, breathes lightning when its animation says so, and rests for 15 s, during which the
// energy button is locked. Its strike on the boss is the battle controller's, 8.95 s after the call.
//
// The animation starts the lightning through dragonAtk1: bound to its state's event, or, when this
// sits on the animator's own object, by the timed event "dragonAtk1". A dragon on an object of its
// own is shown for a call and hidden again when the rest is over.
class DragonAnimControler : public Component, public AnimatorEventReceiver {
public:
    Animator* dragonAnim = nullptr;
    ParticleSystem* lightAtk = nullptr;
    ParticleSystem* lightInDragon = nullptr;
    ParticleSystem* dragonStartParticle = nullptr;
    // Set on creation.
    static inline DragonAnimControler* me = nullptr;
    bool isNeedToPlayLightingSound = false;
    VsTimer lightingDelayTimer{0.7f};
    // Upper bound (exclusive) of the call roll's draw from 1.
    std::int32_t probabilityOfDragonAtttack = kSunnyBound;
    bool isCD = false;
    VsTimer cdTimer{15.f};
    VsTimer lightAtkStartTime{2.f};
    VsTimer lightAtkTimer{0.2f};
    std::int32_t counter = 0;
    bool isNeedToLightAtk = false;
    bool startAction = false;

    static constexpr std::int32_t kSunnyBound = 10;
    static constexpr std::int32_t kLightRainBound = 6;
    static constexpr std::int32_t kHeavyRainBound = 4;
    static constexpr std::int32_t kLightningBursts = 3;
    static constexpr const char* kLightningEvent = "dragonAtk1";

    void describe(Fields& f) override;

    // Draws a from 1 up to the bound (exclusive); the outcome's strength decides how many draws answer.
    static bool randomAndIsCriCanPlay(RandomRangeDragon option);
    // Whether draw a answers the option: the weaker the outcome, the fewer draws.
    static bool answers(RandomRangeDragon option, int a);
    // Entrance and the rest; nothing while the dragon rests.
    static void startDragonAttk01();
    // Called by the dragon's animation: the breath, the lightning bursts and their sound.
    void dragonAtk1();
    static bool isInCD();
    static void setWeatherCondition(WeatherOption option);

    // The option that outcome rs of the finisher rolls with.
    static RandomRangeDragon optionOf(FullEnergyReleaseEffective rs);
    // The raw strike the dragon lands through a hero of this job, sized from the hero's record;
    // 0 for a job without a hero.
    static std::int32_t strikeOf(HeroJob job, const RoleAttribute& heroRecord);

    void onAnimatorEvent(Animator& animator, const std::string& eventName) override;

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void lightAttackDelay();
    void lightAttackBursts();
    void rest();
    void lightingSound();
};

} // namespace orvo
