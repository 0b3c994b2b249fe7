#pragma once
#include <cstdint>

#include "game/bosses/BossTemplate.h"

namespace orvo {

// The eleven bosses in fighting order. Boss 1 has only the common behaviour; the others add
// the skills they fire after their normal attacks (boss 7 also on blows it receives).

class BOSS01 final : public BossTemplate {
public:
    BOSS01() : BossTemplate(1) {}
};

class BOSS02 final : public BossTemplate {
public:
    BOSS02() : BossTemplate(2) {}
    void skill_01() override;

protected:
    void skillTriggers() override { skill_01(); }
};

class BOSS03 final : public BossTemplate {
public:
    BOSS03() : BossTemplate(3) {}
    using BossTemplate::attack;
    void skill_01() override;

protected:
    void skillTriggers() override { skill_01(); }
};

class BOSS04 final : public BossTemplate {
public:
    BOSS04() : BossTemplate(4) {}
    using BossTemplate::attack;
    void skill_01() override;

protected:
    void skillTriggers() override { skill_01(); }
    void afterStrike() override;
};

class BOSS05 final : public BossTemplate {
public:
    BOSS05() : BossTemplate(5) {}
    using BossTemplate::attack;
    void skill_01() override;

protected:
    void skillTriggers() override { skill_01(); }
    void afterStrike() override;
};

class BOSS06 final : public BossTemplate {
public:
    BOSS06() : BossTemplate(6) {}
    void skill_01() override;

    static constexpr float kTimerShrink = 0.9f;

protected:
    void skillTriggers() override;
};

class BOSS07 final : public BossTemplate {
public:
    // Multiplier of the blow being received, decided by skill_o2 for each blow.
    float reduceDmgSk2 = 1.f;

    BOSS07() : BossTemplate(7) {}
    using BossTemplate::attack;
    void skill_01() override;
    // Legal armour: rolled on every blow received.
    void skill_o2() override;

    static constexpr float kArmourFactor = 0.25f;

protected:
    void skillTriggers() override;
    void afterStrike() override { playAnim(ANIM::attack); }
    float receivedBlowFactor() override;
};

class BOSS08 final : public BossTemplate {
public:
    BOSS08() : BossTemplate(8) {}
    using BossTemplate::attack;
    void skill_01() override;

protected:
    void skillTriggers() override;
    void afterStrike() override { playAnim(ANIM::attack); }
};

class BOSS09 final : public BossTemplate {
public:
    BOSS09() : BossTemplate(9) {}
    using BossTemplate::attack;
    void skill_01() override;
    void skill_o2() override;

protected:
    void skillTriggers() override;
    void afterStrike() override { playAnim(ANIM::attack); }
};

class BOSS10 final : public BossTemplate {
public:
    BOSS10() : BossTemplate(10) {}
    using BossTemplate::attack;
    void skill_01() override;
    void skill_o2() override;

    // The additional damage every blow against this boss counts with, whatever the attacker passed.
    static constexpr float kReceivedExtraDamage = 22.f;

protected:
    void skillTriggers() override;
    void afterStrike() override { playAnim(ANIM::attack); }
    float receivedExtraDamage(float) override { return kReceivedExtraDamage; }
};

class BOSS11 final : public BossTemplate {
public:
    BOSS11() : BossTemplate(11) {}
    using BossTemplate::attack;
    void skill_01() override;
    void skill_o2() override;
    void skill_o3() override;
    void skill_o4() override;

    static constexpr float kMaxLifeGenerationRate = 50.f;
    static constexpr float kMaxAtk = 250.f;

protected:
    void skillTriggers() override;
    void afterStrike() override { playAnim(ANIM::attack); }
};

} // namespace orvo
