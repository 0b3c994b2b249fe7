/*
 * Turns a finisher's call into a timed show: entrance, lightning, its sound and a long rest. The
 * static calls that need the dragon reach the live instance through `me`, which awake sets;
 * without one they do nothing or answer false. Besides the effects played at once, a call or a
 * strike raises flags and wakes the component. Update then runs a timer for each raised flag, and
 * the timers' handlers lower the flags again. With no flag raised the component sleeps, so code
 * that raises one must also call wake.
 */
#include "game/bosses/DragonAnimControler.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "game/bosses/BattlefieldDraws.h"
#include "game/combat/RoleAttribute.h"
#include "game/presentation/CalmEffects.h"
#include "game/presentation/FightSoundController.h"

namespace orvo {

namespace {

void play(ParticleSystem* p) {
    if (p) p->play();
}
void stop(ParticleSystem* p) {
    if (p) p->stop();
}

// Knight: 9 per point of maximum energy and half the maximum life; Fighter: 10 and 0.4.
constexpr double kKnightEnergyFactor = 9.0;
constexpr double kKnightLifeFactor = 0.5;
constexpr double kFighterEnergyFactor = 10.0;
constexpr double kFighterLifeFactor = 0.4;

} // namespace

void DragonAnimControler::describe(Fields& f) {
    f.field("dragonAnim", dragonAnim);
    f.field("lightAtk", lightAtk);
    f.field("lightInDragon", lightInDragon);
    f.field("dragonStartParticle", dragonStartParticle);
}

void DragonAnimControler::awake() { me = this; }

// Clears the shared pointer only while it still names this dragon, so one destroyed after another
// has woken does not unhook the newer one.
void DragonAnimControler::onDestroy() {
    if (me == this) me = nullptr;
}

void DragonAnimControler::start() {
    // The glow starts out dark and is first lit by dragonAtk1.
    stop(lightInDragon);
    // The switch is read once a battle: the bursts and the glow keep one look throughout.
    lightAtkTimer.interval_Second = CalmEffects::flashGap(lightAtkTimer.interval_Second);
    CalmEffects::calm(lightAtk);
    CalmEffects::calm(lightInDragon);
}

// ---- the call ----

bool DragonAnimControler::answers(RandomRangeDragon option, int a) {
    switch (option) {
    case RandomRangeDragon::atkMin:
    case RandomRangeDragon::healMin: return a == 1;
    case RandomRangeDragon::atkNormal:
    case RandomRangeDragon::healNormal: return a >= 1 && a <= 2;
    case RandomRangeDragon::healMax: return a >= 1 && a <= 3;
    case RandomRangeDragon::atkMax: return a >= 1 && a <= 4;
    }
    return false;
}

// The draw stops one short of the bound. In sunny weather (10) it runs from 1 to 9, so atkMin
// answers 1 draw in 9 and atkMax 4 in 9; in heavy rain (4) it runs from 1 to 3, so healMax and
// atkMax answer every draw. The rest is not looked at here: a call made during it is dropped by
// startDragonAttk01.
bool DragonAnimControler::randomAndIsCriCanPlay(RandomRangeDragon option) {
    // Without a dragon in the battle nobody answers.
    if (!me) return false;
    return answers(option, BattlefieldDraws::range(1, me->probabilityOfDragonAtttack));
}

RandomRangeDragon DragonAnimControler::optionOf(FullEnergyReleaseEffective rs) {
    switch (rs) {
    case FullEnergyReleaseEffective::minUpHp: return RandomRangeDragon::healMin;
    case FullEnergyReleaseEffective::MidUpHp: return RandomRangeDragon::healNormal;
    case FullEnergyReleaseEffective::MaxUpHp: return RandomRangeDragon::healMax;
    case FullEnergyReleaseEffective::minAtk: return RandomRangeDragon::atkMin;
    case FullEnergyReleaseEffective::MidAtk: return RandomRangeDragon::atkNormal;
    case FullEnergyReleaseEffective::MaxAtk: return RandomRangeDragon::atkMax;
    }
    return RandomRangeDragon::atkMin;
}

// Fractions are dropped by the floor. With energy 33 and life 101 a Knight gives 297 + 50.5 =
// 347.5, so 347, and a Fighter 330 + 40.4 = 370.4, so 370.
std::int32_t DragonAnimControler::strikeOf(HeroJob job, const RoleAttribute& hero) {
    const double energy = hero.maxEnergyValue;
    const double life = hero.maxLifeValue;
    switch (job) {
    case HeroJob::Knight:
        return static_cast<std::int32_t>(std::floor(energy * kKnightEnergyFactor + life * kKnightLifeFactor));
    case HeroJob::Fighter:
        return static_cast<std::int32_t>(std::floor(energy * kFighterEnergyFactor + life * kFighterLifeFactor));
    case HeroJob::None: break;
    }
    return 0;
}

void DragonAnimControler::startDragonAttk01() {
    if (!me || me->isCD) return;
    play(me->dragonStartParticle);
    if (me->dragonAnim) {
        // The dragon is away (hidden) between calls.
        me->dragonAnim->gameObject().setActive(true);
        me->dragonAnim->setTrigger("flyDown");
    }
    // The three heal layers of the finisher sound announce it.
    FightSoundController::playEnergyATkSound(FullEnergyReleaseEffective::MaxUpHp);
    // This flag both turns away further calls and lets cdTimer run in update, until rest lowers
    // it.
    me->isCD = true;
    me->wake();
}

// Two independent delays start here: the sound follows after 0.7 s, while the bursts wait 2 s and
// then one burst gap more.
void DragonAnimControler::dragonAtk1() {
    if (dragonAnim) dragonAnim->setTrigger("atk1");
    play(lightInDragon);
    isNeedToPlayLightingSound = true;
    isNeedToLightAtk = true;
    wake();
}

void DragonAnimControler::onAnimatorEvent(Animator&, const std::string& eventName) {
    if (eventName == kLightningEvent) dragonAtk1();
}

bool DragonAnimControler::isInCD() { return me && me->isCD; }

void DragonAnimControler::setWeatherCondition(WeatherOption option) {
    if (!me) return;
    switch (option) {
    case WeatherOption::sunny: me->probabilityOfDragonAtttack = kSunnyBound; break;
    case WeatherOption::light: me->probabilityOfDragonAtttack = kLightRainBound; break;
    case WeatherOption::heavy: me->probabilityOfDragonAtttack = kHeavyRainBound; break;
    }
}

// ---- every frame ----

void DragonAnimControler::update() {
    // When this delay ends, lightAttackDelay raises startAction, so the next line already runs the
    // burst timer in the same frame.
    if (isNeedToLightAtk) lightAtkStartTime.ifTimerOkDo([this] { lightAttackDelay(); });
    if (startAction) lightAtkTimer.ifTimerOkDo([this] { lightAttackBursts(); });
    if (isCD) cdTimer.ifTimerOkDo([this] { rest(); });
    if (isNeedToPlayLightingSound) lightingDelayTimer.ifTimerOkDo([this] { lightingSound(); });
    // The dragon away and nothing due: it waits for the next call or strike.
    if (!isNeedToLightAtk && !startAction && !isCD && !isNeedToPlayLightingSound) sleep();
}

void DragonAnimControler::lightAttackDelay() {
    isNeedToLightAtk = false;
    lightAtkStartTime.resetThis();
    startAction = true;
}

// Resets its own timer first so that it comes round again for the next burst. With three bursts,
// the first two calls return early; the third finds 3 < 3 false, ends the series, zeroes the
// counter for the next strike and puts out the glow.
void DragonAnimControler::lightAttackBursts() {
    lightAtkTimer.resetThis();
    play(lightAtk);
    if (++counter < kLightningBursts) return;
    startAction = false;
    counter = 0;
    stop(lightInDragon);
}

// Opens the dragon to calls again. Its object is hidden only when it is not this component's own,
// since hiding that one would take this component's object away as well.
void DragonAnimControler::rest() {
    isCD = false;
    cdTimer.resetThis();
    // Its flight is over long before the rest; it waits hidden for the next call.
    if (dragonAnim && &dragonAnim->gameObject() != &gameObject()) dragonAnim->gameObject().setActive(false);
}

void DragonAnimControler::lightingSound() {
    FightSoundController::playDragonLightingSound();
    isNeedToPlayLightingSound = false;
    lightingDelayTimer.resetThis();
}

} // namespace orvo
