#pragma once
#include <array>

#include "engine/core/Component.h"

namespace orvo {

class ParticleSystem;

// The standard effects of a fighter side: attack, heal and energy effects, the four boss
// magics that run for one second, and the seven boss full-energy auras that keep restarting
// while held on. Each fighter holds a reference to the one that plays its effects.
//
// Several bosses share an aura, and a dead boss keeps asking to stop its own every frame, so an
// aura remembers the boss that holds it and only that boss can release it.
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
    void playBossMaxEnergyParticle01Update(const Component& owner) { holdAura(0, owner); }
    void playBossMaxEnergyParticle02Update(const Component& owner) { holdAura(1, owner); }
    void playBossMaxEnergyParticle03Update(const Component& owner) { holdAura(2, owner); }
    void playBossMaxEnergyParticle04Update(const Component& owner) { holdAura(3, owner); }
    void playBossMaxEnergyParticle05Update(const Component& owner) { holdAura(4, owner); }
    void playBossMaxEnergyParticle06Update(const Component& owner) { holdAura(5, owner); }
    void playBossMaxEnergyParticle07Update(const Component& owner) { holdAura(6, owner); }
    void stopBossMaxEnergyParticle01Update(const Component& owner) { releaseAura(0, owner); }
    void stopBossMaxEnergyParticle02Update(const Component& owner) { releaseAura(1, owner); }
    void stopBossMaxEnergyParticle03Update(const Component& owner) { releaseAura(2, owner); }
    void stopBossMaxEnergyParticle04Update(const Component& owner) { releaseAura(3, owner); }
    void stopBossMaxEnergyParticle05Update(const Component& owner) { releaseAura(4, owner); }
    void stopBossMaxEnergyParticle06Update(const Component& owner) { releaseAura(5, owner); }
    void stopBossMaxEnergyParticle07Update(const Component& owner) { releaseAura(6, owner); }
    void playBossIncreaseEnergy();
    void playBossIncreaseLife();
    // The boss holding aura 1 … 7 on; null while it is released or for another number.
    const Component* auraHolder(int effectNumber) const;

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
        const Component** holder;
    };
    std::array<Magic, 4> magics();
    std::array<Aura, 7> auras();
    void playMagic(int index);
    void holdAura(int index, const Component& owner);
    void releaseAura(int index, const Component& owner);

    // Compared, never followed: the boss that last held each aura on.
    std::array<const Component*, 7> auraHolders_{};
};

} // namespace orvo
