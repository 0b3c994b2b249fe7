/*
 * Registers the presentation components by name, along with their start order and the methods that
 * can be reached by name. The names are plain strings, separate from the C++ identifiers: renaming
 * a method in code leaves its registered name as it was, while editing a string breaks whatever
 * still uses the old one.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/FightWordController.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/MMFightParticle.h"
#include "game/presentation/ParticleControler.h"
#include "game/presentation/PlayAvaC.h"
#include "game/presentation/RoleAnimController.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo {

// The presentation services start early (order -100): fighters log, speak and animate from their first frame on.
void registerPresentationComponents() {
    // LogControl sets its static instance at the end of start, so a line sent before that reaches
    // no column; the early order matters most here. Of its static methods just the two that take
    // no arguments are bound.
    defineComponent<LogControl>("LogControl")
        .order(-100)
        .method("cleanHeroLog", &LogControl::cleanHeroLog)
        .method("cleanBossLog", &LogControl::cleanBossLog);
    // playWordAnim is overloaded, so its address alone would be ambiguous. The cast picks the
    // one-argument form, which chooses the fighter itself: cri goes over the boss, miss and thump
    // over the hero.
    defineComponent<FightWordController>("FightWordController")
        .order(-100)
        .method("playWordAnim", static_cast<void (*)(WordAnim)>(&FightWordController::playWordAnim))
        .method("playHpUpWord", &FightWordController::playHpUpWord)
        .method("playBossDownHpWord", &FightWordController::playBossDownHpWord);
    using Sound = FightSoundController;
    // The strings repeat the C++ names exactly, odd capitals included, as in playEnergyATkSound.
    // Tidying the spelling on one side alone would leave the two different.
    defineComponent<FightSoundController>("FightSoundController")
        .order(-100)
        .method("playAtkSound", &Sound::playAtkSound)
        .method("playCriSound", &Sound::playCriSound)
        .method("playAddLifeSound", &Sound::playAddLifeSound)
        .method("playAddEnergySound", &Sound::playAddEnergySound)
        .method("playDeadSound", &Sound::playDeadSound)
        .method("playBossMusic", &Sound::playBossMusic)
        .method("playFullEnergy", &Sound::playFullEnergy)
        .method("playEnergyATkSound", &Sound::playEnergyATkSound)
        .method("playShowBoxSound", &Sound::playShowBoxSound)
        .method("playDragonLightingSound", &Sound::playDragonLightingSound);
    using P = ParticleControler;
    // The methods bound here take no arguments. The calls that hold and release an aura are not
    // among them, as they need the owning boss passed in to decide who may switch it off.
    defineComponent<ParticleControler>("ParticleControler")
        .order(-100)
        .method("playAttack", &P::playAttack)
        .method("playHeroAddLife", &P::playHeroAddLife)
        .method("playHeroAddEnergy", &P::playHeroAddEnergy)
        .method("playHeroMaxEnergy", &P::playHeroMaxEnergy)
        .method("playBOSSMagic01", &P::playBOSSMagic01)
        .method("playBOSSMagic02", &P::playBOSSMagic02)
        .method("playBOSSMagic03", &P::playBOSSMagic03)
        .method("playBOSSMagic04", &P::playBOSSMagic04)
        .method("playBossIncreaseEnergy", &P::playBossIncreaseEnergy)
        .method("playBossIncreaseLife", &P::playBossIncreaseLife);
    using S = SkillParticleController;
    // Two entries begin with playKSkill05, and just the endings lighting and strick tell them
    // apart, so a shortened name would no longer be unique.
    defineComponent<SkillParticleController>("SkillParticleController")
        .order(-100)
        .method("playKSkill01_skullEveryWhere", &S::playKSkill01_skullEveryWhere)
        .method("playKSkill02_whiteSkull", &S::playKSkill02_whiteSkull)
        .method("playKSkill03_PoisonCloud", &S::playKSkill03_PoisonCloud)
        .method("playKSkill04_ElectricPunch", &S::playKSkill04_ElectricPunch)
        .method("playKSkill05_lighting", &S::playKSkill05_lighting)
        .method("playKSkill05_strick", &S::playKSkill05_strick)
        .method("playSkillSoundAndParticle01", &S::playSkillSoundAndParticle01)
        .method("playSkillSoundAndParticle02", &S::playSkillSoundAndParticle02)
        .method("playSkillSoundAndParticle03", &S::playSkillSoundAndParticle03)
        .method("playEnergyFinalParticle", &S::playEnergyFinalParticle)
        .method("playBossDiedParticle", &S::playBossDiedParticle);
    // Has no methods bound by name. It looks up its animController in start, and requests made
    // while that is null are dropped, so it too has to start before the first animation is asked
    // for.
    defineComponent<RoleAnimController>("RoleAnimController").order(-100);
    // setBossSprite is static and works through me, which is set in awake. setHeroSprite is not
    // bound; start calls it.
    defineComponent<PlayAvaC>("PlayAvaC").order(-100).method("setBossSprite", &PlayAvaC::setBossSprite);
    // Keeps the default order, since it publishes no static instance that other components would
    // need in their first frame.
    defineComponent<MMFightParticle>("MMFightParticle");
}

} // namespace orvo
