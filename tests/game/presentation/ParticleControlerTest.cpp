#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/presentation/ParticleControler.h"

namespace orvo::testing {
namespace {

using P = ParticleControler;
using AuraCall = void (P::*)(const Component&);
// Indexed by aura number minus one, so aura 3 is entry 2. The stop table below must keep the same
// order, or a boss would start one aura and release another.
constexpr AuraCall kPlayAura[] = {
    &P::playBossMaxEnergyParticle01Update, &P::playBossMaxEnergyParticle02Update, &P::playBossMaxEnergyParticle03Update,
    &P::playBossMaxEnergyParticle04Update, &P::playBossMaxEnergyParticle05Update, &P::playBossMaxEnergyParticle06Update,
    &P::playBossMaxEnergyParticle07Update};
constexpr AuraCall kStopAura[] = {
    &P::stopBossMaxEnergyParticle01Update, &P::stopBossMaxEnergyParticle02Update, &P::stopBossMaxEnergyParticle03Update,
    &P::stopBossMaxEnergyParticle04Update, &P::stopBossMaxEnergyParticle05Update, &P::stopBossMaxEnergyParticle06Update,
    &P::stopBossMaxEnergyParticle07Update};

// Asks for its aura as a boss does: on when it reaches full energy, and once dead, to stop it on
// every frame.
class Boss : public Component {
public:
    ParticleControler* effects = nullptr;
    int aura = 1;
    bool dead = false;

    // Passes the boss itself as the caller; the controller keeps it as the aura's holder and
    // compares later stop calls against it.
    void reachFullEnergy() { std::invoke(kPlayAura[aura - 1], effects, static_cast<const Component&>(*this)); }

protected:
    // The stop is repeated on each frame after death, not sent once. That makes a fallen boss a
    // lasting threat to an aura which another boss has since taken over.
    void update() override {
        if (dead) std::invoke(kStopAura[aura - 1], effects, static_cast<const Component&>(*this));
    }
};

class Particles : public BattleStage {
protected:
    Boss& addBoss(const std::string& name, int aura) {
        GameObject& o = scene_->createObject(name, &object("world"));
        Boss& b = o.addComponent<Boss>();
        // All added bosses share the stage's single boss-side controller, which is what lets two
        // of them compete for one aura.
        b.effects = &boss();
        b.aura = aura;
        return b;
    }
    // The same controller class sits on two objects, one for each side, and each plays the effects
    // under its own object.
    ParticleControler& hero() const { return at<ParticleControler>("world/effects/heroEffects"); }
    ParticleControler& boss() const { return at<ParticleControler>("world/effects/bossEffects"); }
    ParticleSystem& effect(const std::string& path) const { return at<ParticleSystem>("world/effects/" + path); }
    std::string bossLine(int n) const { return at<Text>("hud/bossLog/L" + std::to_string(n)).text; }
};

TEST_F(Particles, FirstFrameStopsTheHeroEffectsMagicsAndAurasOnly) {
    load(false);
    std::vector<ParticleSystem*> all;
    object("world/effects/heroEffects").getComponentsInChildren(all);
    object("world/effects/bossEffects").getComponentsInChildren(all);
    // Four hero effects, then the boss's attack, four magics, seven auras and two increase
    // effects: 18 in all. A changed stage layout fails here before the loop below can mislead.
    ASSERT_EQ(all.size(), 4u + 1u + 4u + 7u + 2u);
    for (ParticleSystem* p : all) p->play();
    step();
    for (ParticleSystem* p : all) {
        // Only names that start with "increase" survive the first frame. The hero's own gain
        // effects are named addLife and addEnergy, so they are stopped with the rest.
        const bool increase = p->gameObject().name().rfind("increase", 0) == 0;
        EXPECT_EQ(p->isEmitting(), increase) << p->gameObject().path();
    }
}

TEST_F(Particles, EachPlayOperationPlaysItsOwnEffect) {
    const struct {
        bool bossSide;
        void (P::*play)();
        const char* effect;
    } cases[] = {
        {false, &P::playAttack, "heroEffects/attack"},         {false, &P::playHeroAddLife, "heroEffects/addLife"},
        {false, &P::playHeroAddEnergy, "heroEffects/addEnergy"}, {false, &P::playHeroMaxEnergy, "heroEffects/energyMax"},
        {true, &P::playAttack, "bossEffects/attack"},          {true, &P::playBOSSMagic01, "bossEffects/magic01"},
        {true, &P::playBOSSMagic02, "bossEffects/magic02"},    {true, &P::playBOSSMagic03, "bossEffects/magic03"},
        {true, &P::playBOSSMagic04, "bossEffects/magic04"},    {true, &P::playBossIncreaseEnergy, "bossEffects/increaseEnergy"},
        {true, &P::playBossIncreaseLife, "bossEffects/increaseLife"},
    };
    for (const auto& c : cases) {
        load();
        ((c.bossSide ? boss() : hero()).*c.play)();
        // Collects both sides, since hero and boss each have an effect called attack and playing
        // one must leave the other still.
        std::vector<ParticleSystem*> all;
        object("world/effects").getComponentsInChildren(all);
        for (ParticleSystem* p : all)
            EXPECT_EQ(p->isEmitting(), p == &effect(c.effect)) << c.effect << " / " << p->gameObject().path();
    }
}

TEST_F(Particles, AHeldAuraRestartsWheneverItEndsWithOneLogLineEachUntilReleased) {
    load();
    UIController::isShowNextRankInfo = true;  // the boss in the fight holds still, so its column hears only the aura
    const Boss& holder = addBoss("BOSS03", 3);
    ParticleSystem& aura = effect("bossEffects/energyMax03");
    boss().playBossMaxEnergyParticle03Update(holder);
    EXPECT_TRUE(boss().isPlayMaxE03);

    int restarts = 0;
    for (int frame = 0; frame < 6 * kFramesPerSecond; ++frame) {
        // Read before the step, because the step itself restarts an ended aura and would hide that
        // it had stopped.
        const bool ended = !aura.isPlaying();
        step();
        if (ended) {
            ++restarts;
            EXPECT_TRUE(aura.isEmitting()) << "frame " << frame;
        }
    }
    ASSERT_GE(restarts, 2);
    // The log check below reads six lines, so more restarts than that would push the oldest out of
    // its view.
    ASSERT_LE(restarts, 6);
    const std::string restartLine = "<color=#FFFFBB>anima power !!</color>";
    for (int n = 1; n <= 6; ++n) {
        const std::string arrow = (restarts - n) % 2 == 0 ? ">" : ">>";
        EXPECT_EQ(bossLine(n), n <= restarts ? arrow + restartLine : "") << "line " << n;
    }

    boss().stopBossMaxEnergyParticle03Update(holder);
    EXPECT_FALSE(boss().isPlayMaxE03);
    EXPECT_FALSE(aura.isEmitting());
    const std::string newest = bossLine(1);
    // Long enough for particles still in the air to die out, and for a wrongly kept hold to
    // restart the aura and add a log line.
    seconds(5.f);
    EXPECT_FALSE(aura.isPlaying());
    EXPECT_EQ(bossLine(1), newest);
    EXPECT_EQ(bossLine(restarts + 1), "");
}

TEST_F(Particles, AMagicStopsOneSecondAfterItsFirstCallEvenWhenCalledAgain) {
    const struct {
        void (P::*play)();
        const char* effect;
        bool P::*running;
        float P::*seconds;
    } cases[] = {
        {&P::playBOSSMagic01, "bossEffects/magic01", &P::isMagic1Played, &P::mt1},
        {&P::playBOSSMagic02, "bossEffects/magic02", &P::isMagic2Played, &P::mt2},
        {&P::playBOSSMagic03, "bossEffects/magic03", &P::isMagic3Played, &P::mt3},
        {&P::playBOSSMagic04, "bossEffects/magic04", &P::isMagic4Played, &P::mt4},
    };
    for (const auto& c : cases) {
        load();
        ParticleControler& p = boss();
        ParticleSystem& magic = effect(c.effect);
        (p.*c.play)();
        // The second call comes half a second in. If it reset the timer, the magic would still be
        // emitting at the one-second mark checked below.
        step(kFramesPerSecond / 2);
        (p.*c.play)();
        EXPECT_TRUE(p.*c.running);
        // Stops one frame short of a full second since the first call, so the single step after it
        // pins the exact frame of the stop.
        step(kFramesPerSecond / 2 - 1);
        EXPECT_TRUE(magic.isEmitting()) << c.effect;
        step();
        EXPECT_FALSE(magic.isEmitting()) << c.effect;
        EXPECT_FALSE(p.*c.running);
        // The timer must be back at zero, or the next use of this magic would be cut short.
        EXPECT_EQ(p.*c.seconds, 0.f);
    }
}

TEST_F(Particles, EachAuraIsHeldByTheBossThatStartedItAndOnlyThatBossReleasesIt) {
    for (int n = 1; n <= 7; ++n) {
        load();
        const Boss& holder = addBoss("holder", n);
        const Boss& other = addBoss("other", n);
        const std::string name = "bossEffects/energyMax0" + std::to_string(n);
        (boss().*kPlayAura[n - 1])(holder);
        std::vector<ParticleSystem*> all;
        object("world/effects").getComponentsInChildren(all);
        for (ParticleSystem* p : all) EXPECT_EQ(p->isEmitting(), p == &effect(name)) << name << " / " << p->gameObject().path();
        EXPECT_EQ(boss().auraHolder(n), &holder) << name;

        (boss().*kStopAura[n - 1])(other);
        // The other boss asked for the very same aura number, so only the identity of the caller
        // can have made the controller ignore it.
        EXPECT_TRUE(effect(name).isEmitting()) << name;
        (boss().*kStopAura[n - 1])(holder);
        EXPECT_FALSE(effect(name).isEmitting()) << name;
        EXPECT_EQ(boss().auraHolder(n), nullptr) << name;
    }
}

TEST_F(Particles, ADeadBossAskingEveryFrameToStopItsAuraLeavesTheLiveBossThatSharesItAlone) {
    // Pairs of bosses that use the same aura: number 3 is shared by BOSS03 and BOSS05, number 7 by
    // BOSS07, BOSS08 and BOSS10.
    const struct {
        const char* dead;
        const char* live;
        int aura;
    } cases[] = {{"BOSS03", "BOSS05", 3}, {"BOSS07", "BOSS08", 7}, {"BOSS08", "BOSS10", 7}};
    for (const auto& c : cases) {
        load();
        ParticleSystem& aura = effect("bossEffects/energyMax0" + std::to_string(c.aura));
        Boss& fallen = addBoss(c.dead, c.aura);
        Boss& next = addBoss(c.live, c.aura);

        fallen.reachFullEnergy();
        fallen.dead = true;
        step();
        EXPECT_FALSE(aura.isEmitting()) << c.dead << " stops its own aura when it falls";

        // From here the fallen boss still sends its stop on each frame, while the live one holds
        // the aura and asks for nothing more.
        next.reachFullEnergy();
        int restarts = 0;
        for (int frame = 0; frame < 6 * kFramesPerSecond; ++frame) {
            const bool ended = !aura.isPlaying();
            step();
            // Checked on every frame, as a hold lost and regained between restarts would not show
            // in the restart count.
            ASSERT_EQ(boss().auraHolder(c.aura), &next) << c.live << "'s aura taken by " << c.dead << " at frame " << frame;
            if (ended) {
                ++restarts;
                EXPECT_TRUE(aura.isEmitting()) << c.live << " at frame " << frame;
            }
        }
        EXPECT_GE(restarts, 2) << c.live << "'s aura kept looping";

        next.dead = true;
        step();
        EXPECT_FALSE(aura.isEmitting()) << c.live;
        EXPECT_EQ(boss().auraHolder(c.aura), nullptr);
    }
}

} // namespace
} // namespace orvo::testing
