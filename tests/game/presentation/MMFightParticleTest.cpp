/*
 * Runs the effect picker in a scene of its own, at 32 frames a second, and counts which particle
 * effects have been set going. Because the effects loop, a pick leaves a lasting mark, so the
 * tests can read the outcome from the emitting flags after stepping. Time is reset before each
 * scene is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/presentation/MMFightParticle.h"

namespace orvo {
namespace {

// Three effects that keep emitting once played, so every pick stays visible.
struct Rhythm {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("rhythm");
    std::vector<ParticleSystem*> effects;
    MMFightParticle* rhythm = nullptr;

    explicit Rhythm(int count) {
        scene->beginBuilding();
        for (int i = 0; i < count; ++i) {
            auto& p = scene->createObject("p" + std::to_string(i)).addComponent<ParticleSystem>();
            p.playOnAwake = false;
            p.looping = true;
            effects.push_back(&p);
        }
        rhythm = &scene->createObject("rhythm").addComponent<MMFightParticle>();
        // The list is filled before finishBuilding, so the component already has its effects at
        // the first tick.
        rhythm->p = effects;
        scene->finishBuilding();
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Time::beginFrame(1.f / 32.f);
            scene->tick();
        }
    }
    int playing() const {
        int n = 0;
        for (auto* e : effects) n += e->isEmitting();
        return n;
    }
};

TEST(MMFightParticle, FiresEveryZeroPointEightFiveSecondsButNeverTheLastEntry) {
    Time::reset();
    Random::seedRun(99);
    Rhythm r(3);
    r.step(27);  // 0.84 s
    EXPECT_EQ(r.playing(), 0);
    r.step(1);
    EXPECT_EQ(r.playing(), 1);
    EXPECT_FALSE(r.effects[2]->isEmitting());

    // Another 60 s at 0.85 s apiece gives about 70 picks, enough for both allowed entries to turn
    // up.
    r.step(60 * 32);
    EXPECT_TRUE(r.effects[0]->isEmitting());
    EXPECT_TRUE(r.effects[1]->isEmitting());
    EXPECT_FALSE(r.effects[2]->isEmitting());
}

TEST(MMFightParticle, ASingleEntryIsStillPlayedAndAnEmptyListIsQuiet) {
    Time::reset();
    Rhythm one(1);
    one.step(32);
    EXPECT_TRUE(one.effects[0]->isEmitting());

    Rhythm none(0);
    none.step(64);  // nothing to choose from: no draw, no crash
    EXPECT_EQ(none.playing(), 0);
}

} // namespace
} // namespace orvo
