#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"
#include "game/presentation/FullEnergyReleaseEffective.h"

namespace orvo {

class AudioSource;
class ParticleSystem;

// Skill, finisher and boss-death effects. The Knight's skill effects come in pairs of a
// particle system and a sound of the same index.
class SkillParticleController : public Component {
public:
    // Set on creation.
    static inline SkillParticleController* me = nullptr;
    AudioSource* skill01Sound = nullptr;
    ParticleSystem* skill01P = nullptr;
    AudioSource* skill02Sound = nullptr;
    ParticleSystem* skill02P = nullptr;
    AudioSource* skill03Sound = nullptr;
    ParticleSystem* skill03P = nullptr;
    ParticleSystem* skill03_1 = nullptr;
    ParticleSystem* hpmin = nullptr;
    ParticleSystem* hpmid = nullptr;
    ParticleSystem* hpmax = nullptr;
    ParticleSystem* atkmin = nullptr;
    ParticleSystem* atkmid = nullptr;
    ParticleSystem* atkmax = nullptr;
    ParticleSystem* bossDied = nullptr;
    std::vector<ParticleSystem*> knightSkill;
    std::vector<AudioSource*> soundKnight;
    // The skull rain (Knight effect 0) is stopped this long after it started.
    VsTimer skullStopTimer{3.f};
    static inline bool isSkullParticleStarted = false;

    void describe(Fields& f) override;

    static void playKSkill01_skullEveryWhere();
    static void playKSkill02_whiteSkull();
    static void playKSkill03_PoisonCloud();
    static void playKSkill04_ElectricPunch();
    static void playKSkill05_lighting();
    static void playKSkill05_strick();
    static void playSkillSoundAndParticle01();
    static void playSkillSoundAndParticle02();
    static void playSkillSoundAndParticle03();
    static void playEnergyFinalParticle(FullEnergyReleaseEffective rs);
    static void playBossDiedParticle();
    // Knight effect i: its particles unless already playing, then its sound, restarted.
    void playKnightSkill(int index);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;
};

} // namespace orvo
