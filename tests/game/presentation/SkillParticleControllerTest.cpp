/*
 * Checks the static calls that start skill effects and their sounds on the battle stage. Each call
 * is compared with the full list of emitting effects and sounding sources, so an extra one fails
 * as surely as a missing one. The later tests follow time: the skull rain ends three seconds after
 * its first call, and a knight effect that is already playing goes on undisturbed while its sound
 * starts over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "game/battle/BattleStageFixture.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo::testing {
namespace {

using S = SkillParticleController;

class SkillEffects : public BattleStage {
protected:
    // Paths below world/effects/skill of the effects that emit, in scene order.
    std::vector<std::string> emitting() const {
        std::vector<ParticleSystem*> all;
        object("world/effects/skill").getComponentsInChildren(all);
        std::vector<std::string> out;
        const std::string base = "world/effects/skill/";
        for (ParticleSystem* p : all)
            if (p->isEmitting()) out.push_back(p->gameObject().path().substr(base.size()));
        return out;
    }
    // Names of the sources that sound, in scene order, leaving out the boss music the battle plays.
    std::vector<std::string> sounding() const {
        std::vector<std::string> out;
        for (auto& child : object("audio").children())
            if (child->name() != "bossMusic" && child->getComponent<AudioSource>()->isPlaying())
                out.push_back(child->name());
        return out;
    }
    ParticleSystem& skull() const { return at<ParticleSystem>("world/effects/skill/knight/skullEveryWhere"); }
};

TEST_F(SkillEffects, EachOperationPlaysItsEffectsAndSounds) {
    using V = std::vector<std::string>;
    // Both lists are compared in scene order, not in the order the calls start them, so an entry
    // with two names must follow the stage's layout.
    const struct {
        void (*play)();
        V effects;
        V sounds;
    } cases[] = {
        {&S::playKSkill01_skullEveryWhere, {"knight/skullEveryWhere", "knight/ghostRise"}, {"knight0", "knight1"}},
        {&S::playKSkill02_whiteSkull, {"knight/whiteSkull"}, {"knight2"}},
        {&S::playKSkill03_PoisonCloud, {"knight/poisonCloud"}, {"knight3"}},
        {&S::playKSkill04_ElectricPunch, {"knight/electricPunch"}, {"knight4"}},
        {&S::playKSkill05_lighting, {"knight/lighting"}, {"knight5"}},
        {&S::playKSkill05_strick, {"knight/strick", "knight/strickBoom"}, {"knight6", "knight7"}},
        {&S::playSkillSoundAndParticle01, {"skill01"}, {"skill01"}},
        {&S::playSkillSoundAndParticle02, {"skill02"}, {"skill02"}},
        {&S::playSkillSoundAndParticle03, {"skill03"}, {"skill03"}},
        {&S::playBossDiedParticle, {"bossDied"}, {}},
    };
    for (const auto& c : cases) {
        // A fresh stage for each case, or effects and sounds still running from the previous one
        // would join the lists.
        load();
        c.play();
        EXPECT_EQ(emitting(), c.effects);
        EXPECT_EQ(sounding(), c.sounds);
    }
}

TEST_F(SkillEffects, FinisherOutcomesPlayTheirOwnEffect) {
    const struct {
        FullEnergyReleaseEffective outcome;
        const char* effect;  // nullptr: none
    } cases[] = {
        {FullEnergyReleaseEffective::minUpHp, "hpmin"}, {FullEnergyReleaseEffective::MidUpHp, "hpmid"},
        {FullEnergyReleaseEffective::MaxUpHp, "hpmax"}, {FullEnergyReleaseEffective::minAtk, "atkmin"},
        {FullEnergyReleaseEffective::MidAtk, "atkmid"}, {FullEnergyReleaseEffective::MaxAtk, "atkmax"},
        {static_cast<FullEnergyReleaseEffective>(6), nullptr},
    };
    for (const auto& c : cases) {
        load();
        S::playEnergyFinalParticle(c.outcome);
        // The value 6 lies past the six known outcomes and must start nothing, which is why its
        // expected list is empty.
        EXPECT_EQ(emitting(), c.effect ? std::vector<std::string>{c.effect} : std::vector<std::string>{});
    }
}

TEST_F(SkillEffects, TheSkullRainStopsThreeSecondsAfterTheFirstCall) {
    load();
    UIController::isShowNextRankInfo = true;  // no boss blows, so the Knight's own skull rain stays out of it
    S::playKSkill01_skullEveryWhere();
    EXPECT_TRUE(S::isSkullParticleStarted);
    // Half of the three seconds pass before the second call. A timer restarted by that call would
    // keep the rain going for another 1.5 s past the stop expected below.
    step(3 * kFramesPerSecond / 2);
    S::playKSkill01_skullEveryWhere();
    // One frame short of three seconds since the first call, so the next step must be the one that
    // ends it.
    step(3 * kFramesPerSecond / 2 - 1);
    EXPECT_TRUE(skull().isEmitting());

    step();
    EXPECT_FALSE(skull().isEmitting());
    EXPECT_FALSE(S::isSkullParticleStarted);

    // Once the last skulls have fallen, a new call gets its own full three seconds.
    for (int i = 0; i < 10 * kFramesPerSecond && skull().isPlaying(); ++i) step();
    // The loop above gives up after ten seconds; this tells a rain that never ended apart from a
    // wrong timer in the part that follows.
    ASSERT_FALSE(skull().isPlaying());
    S::playKSkill01_skullEveryWhere();
    // The full three seconds again, less one frame: time left over from the first run would end
    // the rain too soon.
    step(3 * kFramesPerSecond - 1);
    EXPECT_TRUE(skull().isEmitting());
    step();
    EXPECT_FALSE(skull().isEmitting());
}

TEST_F(SkillEffects, APlayingKnightEffectIsNotRestartedButItsSoundIs) {
    load();
    ParticleSystem& cloud = at<ParticleSystem>("world/effects/skill/knight/poisonCloud");
    AudioSource& sound = at<AudioSource>("audio/knight3");
    S::playKSkill03_PoisonCloud();
    // Lets some particles appear and the sound move past 0.1 s, so that both have something to
    // lose by a restart.
    step(4);
    const int particles = cloud.particleCount();
    ASSERT_GT(particles, 0);
    ASSERT_GT(sound.time(), 0.1f);

    S::playKSkill03_PoisonCloud();
    step();
    // An unchanged count shows that the cloud was not cleared and begun again by the second call.
    EXPECT_EQ(cloud.particleCount(), particles);
    // Playback time has dropped from above 0.1 s to below 0.05 s, which only a rewind to the start
    // can explain.
    EXPECT_LT(sound.time(), 0.05f);
    EXPECT_TRUE(sound.isPlayingClip());
}

} // namespace
} // namespace orvo::testing
