/*
 * Each frame update polls one of two timers: the one that rolls for new weather, or the one that
 * holds a rain for its minimum time. A roll goes to one of three private methods, which set rain,
 * sky and the dragon's condition together. The static fire methods act through me and do nothing
 * while it is null, so the stopFire call in start needs awake to have run first.
 */
#include "game/bosses/WeatherController.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "game/bosses/AllyEnums.h"
#include "game/bosses/BattlefieldDraws.h"
#include "game/bosses/DragonAnimControler.h"

namespace orvo {

namespace {

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void startRain(ParticleSystem* rain, AudioSource* sound) {
    if (rain) rain->play();
    // A second roll of the same rain keeps its sound going rather than restarting it.
    if (sound && !sound->isPlayingClip()) sound->play();
}

void stopRain(ParticleSystem* rain, AudioSource* sound) {
    if (rain) rain->stop();
    if (sound) sound->stop();
}

} // namespace

void WeatherController::describe(Fields& f) {
    f.field("heavyRain", heavyRain);
    f.field("lightRain", lightRain);
    f.field("darkSky", darkSky);
    f.field("fireObjs", fireObjs);
    f.field("lightRainSound", lightRainSound);
    f.field("heavyRainSound", heavyRainSound);
    f.field("fireSound", fireSound);
}

void WeatherController::awake() { me = this; }

void WeatherController::onDestroy() {
    // If a later controller has already taken over me, it keeps its place when this one goes.
    if (me == this) me = nullptr;
}

void WeatherController::start() {
    stopRain(heavyRain, heavyRainSound);
    stopRain(lightRain, lightRainSound);
    show(darkSky, false);
    stopFire();
}

void WeatherController::update() {
    if (!isInCD) {
        startTimer.ifTimerOkDoLoop([this] { startTimerAction(); });
        return;
    }
    // Ends only the ban on rolls; the rain plays on until a later roll clears the sky. The first
    // such roll comes about 1 s later, so a rain lasts roughly 16 s at the least.
    cdTimer.ifTimerOkDo([this] {
        isInCD = false;
        // The one-shot stays frozen once it has fired. Without this reset the next rain would
        // never leave isInCD.
        cdTimer.resetThis();
    });
}

void WeatherController::startTimerAction() {
    const int r = BattlefieldDraws::range(0, kRollRange);
    if (r == kLightRainRoll) startLightRain();
    else if (r == kHeavyRainRoll) startHeavyRain();
    else clearSky();
}

void WeatherController::startLightRain() {
    DragonAnimControler::setWeatherCondition(WeatherOption::light);
    startRain(lightRain, lightRainSound);
    isInCD = true;
    show(darkSky, false);
}

void WeatherController::startHeavyRain() {
    DragonAnimControler::setWeatherCondition(WeatherOption::heavy);
    startRain(heavyRain, heavyRainSound);
    isInCD = true;
    show(darkSky, true);
    stopFire();
}

void WeatherController::clearSky() {
    stopRain(heavyRain, heavyRainSound);
    stopRain(lightRain, lightRainSound);
    DragonAnimControler::setWeatherCondition(WeatherOption::sunny);
    show(darkSky, false);
    startFire();
}

void WeatherController::setPlayAtRank3() {
    // Sets only the flag; the fire appears at the next startFire call, which clearSky makes.
    if (me) me->isPlayAtRank3 = true;
}

void WeatherController::startFire() {
    if (me && me->isPlayAtRank3) me->showFire(true);
}

void WeatherController::stopFire() {
    if (me) me->showFire(false);
}

void WeatherController::showFire(bool on) {
    for (GameObject* fire : fireObjs) show(fire, on);
    if (!fireSound) return;
    if (!on) fireSound->stop();
    else if (!fireSound->isPlayingClip()) fireSound->play();
}

} // namespace orvo
