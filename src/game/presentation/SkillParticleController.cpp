/*
 * Starts the skill, finisher and boss-death effects. The static methods reach the live component
 * through me and play nothing while there is none. Knight skills pass through playKnightSkill,
 * which checks the index against the effect list, while the others start their own named slots
 * directly. The skull skill also raises a flag that update watches: when the timer is up, update
 * stops effect 0 and lowers the flag, and while the flag is down it sleeps.
 */
#include "game/presentation/SkillParticleController.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"

namespace orvo {

namespace {
using S = SkillParticleController;

void play(ParticleSystem* p) {
    if (p) p->play();
}
void play(AudioSource* s) {
    if (s) s->play();
}
void knight(int index) {
    if (S::me) S::me->playKnightSkill(index);
}
} // namespace

void SkillParticleController::describe(Fields& f) {
    f.field("skill01Sound", skill01Sound);
    f.field("skill01P", skill01P);
    f.field("skill02Sound", skill02Sound);
    f.field("skill02P", skill02P);
    f.field("skill03Sound", skill03Sound);
    f.field("skill03P", skill03P);
    f.field("skill03_1", skill03_1);
    f.field("hpmin", hpmin);
    f.field("hpmid", hpmid);
    f.field("hpmax", hpmax);
    f.field("atkmin", atkmin);
    f.field("atkmid", atkmid);
    f.field("atkmax", atkmax);
    f.field("bossDied", bossDied);
    f.field("knightSkill", knightSkill);
    f.field("soundKnight", soundKnight);
}

void SkillParticleController::awake() { me = this; }

// Cleared only if it still points here, so an older component destroyed after a newer one was
// created does not cut the newer one off.
void SkillParticleController::onDestroy() {
    if (me == this) me = nullptr;
}

void SkillParticleController::update() {
    // No skull effect to stop until one starts.
    if (!isSkullParticleStarted) {
        sleep();
        return;
    }
    if (!skullStopTimer.isTimerOK()) return;
    skullStopTimer.resetThis();
    // With the flag down, the next update goes to sleep.
    isSkullParticleStarted = false;
    // Effect 1 was started by the same skill but is not stopped here.
    if (!knightSkill.empty() && knightSkill[0]) knightSkill[0]->stop();
}

void SkillParticleController::playKnightSkill(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (index < 0 || i >= knightSkill.size()) {
        Debug::logError("no Knight skill effect number " + std::to_string(index));
        return;
    }
    if (ParticleSystem* p = knightSkill[i]; p && !p->isPlaying()) p->play();
    // The sound list may be shorter than the effect list: with eight effects and six sounds,
    // effect 7 plays silently. The sound also starts when the particles were already running.
    if (i < soundKnight.size()) play(soundKnight[i]);
}

void SkillParticleController::playKSkill01_skullEveryWhere() {
    knight(0);
    knight(1);
    // A second call while the skulls fall keeps the first call's stop time.
    isSkullParticleStarted = true;
    // The flag has to be up before update runs again, or update would go straight back to sleep
    // and the skulls would not be stopped.
    if (me) me->wake();
}
void SkillParticleController::playKSkill02_whiteSkull() { knight(2); }
void SkillParticleController::playKSkill03_PoisonCloud() { knight(3); }
void SkillParticleController::playKSkill04_ElectricPunch() { knight(4); }
void SkillParticleController::playKSkill05_lighting() { knight(5); }
void SkillParticleController::playKSkill05_strick() {
    knight(6);
    knight(7);
}

void SkillParticleController::playSkillSoundAndParticle01() {
    if (!me) return;
    play(me->skill01P);
    play(me->skill01Sound);
}
void SkillParticleController::playSkillSoundAndParticle02() {
    if (!me) return;
    play(me->skill02P);
    play(me->skill02Sound);
}
void SkillParticleController::playSkillSoundAndParticle03() {
    if (!me) return;
    play(me->skill03P);
    play(me->skill03Sound);
}

// Starts the particles alone, one effect for each outcome; a value outside the six plays nothing.
void SkillParticleController::playEnergyFinalParticle(FullEnergyReleaseEffective rs) {
    if (!me) return;
    switch (rs) {
    case FullEnergyReleaseEffective::minUpHp: play(me->hpmin); break;
    case FullEnergyReleaseEffective::MidUpHp: play(me->hpmid); break;
    case FullEnergyReleaseEffective::MaxUpHp: play(me->hpmax); break;
    case FullEnergyReleaseEffective::minAtk: play(me->atkmin); break;
    case FullEnergyReleaseEffective::MidAtk: play(me->atkmid); break;
    case FullEnergyReleaseEffective::MaxAtk: play(me->atkmax); break;
    default: break;
    }
}

void SkillParticleController::playBossDiedParticle() {
    if (me) play(me->bossDied);
}

} // namespace orvo
