#pragma once
#include <array>

#include "engine/core/Component.h"

namespace orvo {

class ParticleSystem;

// The standard effects of a fighter side: attack, heal and energy effects, the four boss
// magics that run for one second, and the seven boss full-energy auras that keep restarting
// while held on. Each fighter holds a reference to the one that plays its effects.
class ParticleControler : public Component {
public:
    ParticleSystem* heroAddLife = nullptr;
    ParticleSystem* heroAddEnergy = nullptr;
    ParticleSystem* heroEnergyMax = nullptr;
    ParticleSystem* heroAttack = nullptr;
    ParticleSystem* bossMagic01 = nullptr;
    ParticleSystem* bossMagic02 = nullptr;
    ParticleSystem* bossMagic03 = nullptr;
    ParticleSystem* bossMagic04 = nullptr;
    ParticleSystem* bossEnergyMax01 = nullptr;
    ParticleSystem* bossEnergyMax02 = nullptr;
    ParticleSystem* bossEnergyMax03 = nullptr;
    ParticleSystem* bossEnergyMax04 = nullptr;
    ParticleSystem* bossEnergyMax05 = nullptr;
    ParticleSystem* bossEnergyMax06 = nullptr;
    ParticleSystem* bossEnergyMax07 = nullptr;
    ParticleSystem* bossIncreaseEnergy = nullptr;
    ParticleSystem* bossIncreaseLife = nullptr;
    bool isMagic1Played = false;
    float mt1 = 0.f;
    bool isMagic2Played = false;
    float mt2 = 0.f;
    bool isMagic3Played = false;
    float mt3 = 0.f;
    bool isMagic4Played = false;
    float mt4 = 0.f;
    bool isPlayMaxE01 = false;
    bool isPlayMaxE02 = false;
    bool isPlayMaxE03 = false;
    bool isPlayMaxE04 = false;
    bool isPlayMaxE05 = false;
    bool isPlayMaxE06 = false;
    bool isPlayMaxE07 = false;

    static constexpr float kMagicSeconds = 1.f;
    static constexpr const char* kAuraRestartLog = "anima power !!";

    void describe(Fields& f) override;

    void playAttack();
    void playHeroAddLife();
    void playHeroAddEnergy();
    void playHeroMaxEnergy();
    void playBOSSMagic01() { playMagic(0); }
    void playBOSSMagic02() { playMagic(1); }
    void playBOSSMagic03() { playMagic(2); }
    void playBOSSMagic04() { playMagic(3); }
    void playBossMaxEnergyParticle01Update() { holdAura(0); }
    void playBossMaxEnergyParticle02Update() { holdAura(1); }
    void playBossMaxEnergyParticle03Update() { holdAura(2); }
    void playBossMaxEnergyParticle04Update() { holdAura(3); }
    void playBossMaxEnergyParticle05Update() { holdAura(4); }
    void playBossMaxEnergyParticle06Update() { holdAura(5); }
    void playBossMaxEnergyParticle07Update() { holdAura(6); }
    void stopBossMaxEnergyParticle01Update() { releaseAura(0); }
    void stopBossMaxEnergyParticle02Update() { releaseAura(1); }
    void stopBossMaxEnergyParticle03Update() { releaseAura(2); }
    void stopBossMaxEnergyParticle04Update() { releaseAura(3); }
    void stopBossMaxEnergyParticle05Update() { releaseAura(4); }
    void stopBossMaxEnergyParticle06Update() { releaseAura(5); }
    void stopBossMaxEnergyParticle07Update() { releaseAura(6); }
    void playBossIncreaseEnergy();
    void playBossIncreaseLife();

protected:
    void start() override;
    void update() override;

private:
    struct Magic {
        ParticleSystem* effect;
        bool* running;
        float* seconds;
    };
    struct Aura {
        ParticleSystem* effect;
        bool* held;
    };
    std::array<Magic, 4> magics();
    std::array<Aura, 7> auras();
    void playMagic(int index);
    void holdAura(int index);
    void releaseAura(int index);
};

} // namespace orvo
