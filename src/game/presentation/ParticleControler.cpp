/*
 * Starts and stops the particle effects of a fighter side. Plain effects are started and then left
 * alone, a magic is started and later stopped by the clock that update keeps for it, and an aura
 * is restarted by update for as long as it is held. magics() and auras() gather the separately
 * named public fields into rows of pointers, so that one loop or one index serves a whole group.
 * update puts the component to sleep once no row is active, so code that raises a flag has to wake
 * it as well.
 */
#include "game/presentation/ParticleControler.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "game/presentation/LogControl.h"

namespace orvo {

namespace {

// An effect slot that was left null is skipped, so a side need not fill them all.
void play(ParticleSystem* p) {
    if (p) p->play();
}
void stop(ParticleSystem* p) {
    if (p) p->stop();
}
} // namespace

void ParticleControler::describe(Fields& f) {
    f.field("heroAddLife", heroAddLife);
    f.field("heroAddEnergy", heroAddEnergy);
    f.field("heroEnergyMax", heroEnergyMax);
    f.field("heroAttack", heroAttack);
    f.field("bossMagic01", bossMagic01);
    f.field("bossMagic02", bossMagic02);
    f.field("bossMagic03", bossMagic03);
    f.field("bossMagic04", bossMagic04);
    f.field("bossEnergyMax01", bossEnergyMax01);
    f.field("bossEnergyMax02", bossEnergyMax02);
    f.field("bossEnergyMax03", bossEnergyMax03);
    f.field("bossEnergyMax04", bossEnergyMax04);
    f.field("bossEnergyMax05", bossEnergyMax05);
    f.field("bossEnergyMax06", bossEnergyMax06);
    f.field("bossEnergyMax07", bossEnergyMax07);
    f.field("bossIncreaseEnergy", bossIncreaseEnergy);
    f.field("bossIncreaseLife", bossIncreaseLife);
}

// The rows hold the addresses of this object's flags and clocks, so a write through a copied row
// still reaches the component.
std::array<ParticleControler::Magic, 4> ParticleControler::magics() {
    return {{{bossMagic01, &isMagic1Played, &mt1},
             {bossMagic02, &isMagic2Played, &mt2},
             {bossMagic03, &isMagic3Played, &mt3},
             {bossMagic04, &isMagic4Played, &mt4}}};
}

std::array<ParticleControler::Aura, 7> ParticleControler::auras() {
    return {{{bossEnergyMax01, &isPlayMaxE01, &auraHolders_[0]},
             {bossEnergyMax02, &isPlayMaxE02, &auraHolders_[1]},
             {bossEnergyMax03, &isPlayMaxE03, &auraHolders_[2]},
             {bossEnergyMax04, &isPlayMaxE04, &auraHolders_[3]},
             {bossEnergyMax05, &isPlayMaxE05, &auraHolders_[4]},
             {bossEnergyMax06, &isPlayMaxE06, &auraHolders_[5]},
             {bossEnergyMax07, &isPlayMaxE07, &auraHolders_[6]}}};
}

void ParticleControler::start() {
    for (ParticleSystem* p : {heroAddLife, heroAddEnergy, heroEnergyMax, heroAttack}) stop(p);
    for (const Magic& m : magics()) stop(m.effect);
    for (const Aura& a : auras()) stop(a.effect);
}

void ParticleControler::update() {
    bool busy = false;
    for (const Aura& a : auras()) {
        // Noted before the checks below, so a held aura keeps the component awake while its effect
        // is still playing or its slot is null.
        busy |= *a.held;
        if (!*a.held || !a.effect || a.effect->isPlaying()) continue;
        a.effect->play();
        // The line goes out with each restart made here; the start in holdAura writes none.
        LogControl::setBattleLogString(kAuraRestartLog, PURPOSE::SKILL, LOGType::boss);
    }
    for (const Magic& m : magics()) {
        if (!*m.running) continue;
        *m.seconds += Time::deltaTime();
        busy = true;
        // With frames of 0.4 s the clock reads 0.4, 0.8, 1.2, so the magic stops on the third
        // frame and the extra 0.2 is dropped.
        if (*m.seconds < kMagicSeconds) continue;
        stop(m.effect);
        *m.running = false;
        *m.seconds = 0.f;
    }
    // No aura held and no magic counting its second: nothing to do until one starts.
    if (!busy) sleep();
}

void ParticleControler::playAttack() { play(heroAttack); }
void ParticleControler::playHeroAddLife() { play(heroAddLife); }
void ParticleControler::playHeroAddEnergy() { play(heroAddEnergy); }
void ParticleControler::playHeroMaxEnergy() { play(heroEnergyMax); }
void ParticleControler::playBossIncreaseEnergy() { play(bossIncreaseEnergy); }
void ParticleControler::playBossIncreaseLife() { play(bossIncreaseLife); }

// index must be 0 to 3, as the playBOSSMagic methods pass it.
void ParticleControler::playMagic(int index) {
    // A second call while it runs does not restart the count: the magic ends one second after
    // it first started.
    const Magic m = magics()[static_cast<std::size_t>(index)];
    play(m.effect);
    *m.running = true;
    wake();
}

// The latest caller takes the aura over: if boss A holds it and boss B then calls, A's release is
// ignored and B's ends it.
void ParticleControler::holdAura(int index, const Component& owner) {
    const Aura a = auras()[static_cast<std::size_t>(index)];
    *a.held = true;
    *a.holder = &owner;
    play(a.effect);
    wake();
}

void ParticleControler::releaseAura(int index, const Component& owner) {
    // Asked every frame by each fallen boss: most often the aura is not its own.
    if (auraHolders_[static_cast<std::size_t>(index)] != &owner) return;
    const Aura a = auras()[static_cast<std::size_t>(index)];
    *a.held = false;
    *a.holder = nullptr;
    stop(a.effect);
}

// Counts from 1, unlike the index of holdAura: 1 reads slot 0, 7 reads slot 6, and 0 or 8 gives
// null.
const Component* ParticleControler::auraHolder(int effectNumber) const {
    if (effectNumber < 1 || effectNumber > static_cast<int>(auraHolders_.size())) return nullptr;
    return auraHolders_[static_cast<std::size_t>(effectNumber - 1)];
}

} // namespace orvo
