/*
 * Steps particle systems through simulated frames and checks what they report afterwards: counts,
 * playing state, positions, sizes and colours. The fixture holds a scene with one system, already
 * stopped and emptied; a test sets its fields, starts it with play() or emit(), then calls
 * frame(), which sets the time step and ticks the scene. The default step of 0.125 s is a binary
 * fraction, so moments such as 0.5 or 1.0 are reached exactly and counts can be compared for
 * equality. The random stream used for effects is also compared with the engine's generator, draw
 * by draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/RandomStream.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace orvo;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& o = scene.createObject("fx");
        fx = &o.addComponent<ParticleSystem>();
        // A new system starts playing by itself, so it is stopped and emptied here; otherwise its
        // default emission would add to the counts the tests expect.
        fx->stop();
        fx->clear();
        // The pair is a range to draw from. Equal ends give each particle exactly 0.5 s, which is
        // four default frames.
        fx->startLifetime = {0.5f, 0.5f};
    }
    void frame(float dt = 0.125f) {
        // The step has to be set before the tick, since tick() takes no time of its own and the
        // components move by the current frame's step.
        Time::beginFrame(dt);
        scene.tick();
    }
    // isPlaying() after each frame for `frames` frames.
    std::vector<bool> playingOver(int frames) {
        std::vector<bool> out;
        for (int i = 0; i < frames; ++i) {
            frame();
            out.push_back(fx->isPlaying());
        }
        return out;
    }

    Scene scene{"fx"};
    ParticleSystem* fx = nullptr;
};

// Uses a second object because the fixture's own system has been stopped. Nothing calls play()
// here, so both the playing state and the first particles come from creation alone.
TEST_F(ParticleSystemTest, PlayOnAwakeStartsEmittingAtCreation) {
    GameObject& o = scene.createObject("aura");
    auto& aura = o.addComponent<ParticleSystem>();
    EXPECT_TRUE(aura.isPlaying());
    frame();
    EXPECT_GT(aura.particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneOffSystemPlaysForItsDurationThenUntilItsParticlesDie) {
    fx->duration = 1.f;
    fx->looping = false;
    fx->emissionRate = 16.f;
    fx->play();
    // Emission ends at 1.0 (frame 8); the last particles, born then, live 0.5 s more (frame 12).
    const std::vector<bool> expected = {true, true, true, true, true, true, true, true, true, true, true, false, false};
    std::vector<bool> playing, emitting;
    for (int i = 0; i < 13; ++i) {
        frame();
        playing.push_back(fx->isPlaying());
        emitting.push_back(fx->isEmitting());
    }
    EXPECT_EQ(playing, expected);
    // Emission is already off in the frame that reaches the duration: 8 x 0.125 = 1.0, so the
    // eighth entry is false. Playing lasts four frames longer, because live particles keep it
    // true.
    EXPECT_EQ(emitting, (std::vector<bool>{true, true, true, true, true, true, true, false, false, false, false, false, false}));
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_TRUE(fx->particles().empty());
}

TEST_F(ParticleSystemTest, ALoopingSystemPlaysUntilStoppedThenItsParticlesDieOut) {
    fx->duration = 0.5f;
    fx->looping = true;
    fx->emissionRate = 16.f;
    fx->play();
    // 40 frames are 5 s, or ten cycles of 0.5 s, so a gap at the seam between two cycles would
    // show up as a false entry.
    EXPECT_EQ(playingOver(40), std::vector<bool>(40, true));
    EXPECT_EQ(fx->particleCount(), 8) << "16 a second, each living 0.5 s";
    fx->stop();
    EXPECT_TRUE(fx->isPlaying()) << "the particles out are still alive";
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        frame();
        counts.push_back(fx->particleCount());
    }
    // Each frame gave birth to 16 x 0.125 = 2 particles, so after stop() they also die two at a
    // time: 8, then 6, 4, 2, 0.
    EXPECT_EQ(counts, (std::vector<int>{6, 4, 2, 0, 0}));
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleSystemTest, ClearRemovesParticlesAtOnce) {
    fx->emissionRate = 0.f;
    fx->burstTimes = {0.f};
    fx->burstCounts = {30};
    fx->looping = false;
    fx->play();
    frame();
    // stop() only ends emission and leaves the 30 burst particles alive. clear() then removes
    // them, and with neither emission nor particles left isPlaying() turns false without another
    // frame.
    fx->stop();
    EXPECT_EQ(fx->particleCount(), 30);
    fx->clear();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->particles().empty());
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesInEveryCycle) {
    fx->duration = 1.f;
    fx->looping = true;
    fx->emissionRate = 0.f;
    // Particles outlive the whole test, so the count only grows and each rise is one burst.
    fx->startLifetime = {10.f, 10.f};
    // Times and counts are paired by index and need not be sorted: 3 particles at 0.5 s, 5 at the
    // start of the cycle.
    fx->burstTimes = {0.5f, 0.f};
    fx->burstCounts = {3, 5};
    fx->play();
    std::vector<int> counts;
    for (int i = 0; i < 9; ++i) {
        frame(0.25f);
        counts.push_back(fx->particleCount());
    }
    // With steps of 0.25 s, the burst at 0 shows in the first frame (5) and the one at 0.5 in the
    // second (8). The fourth frame reaches 1.0, where the next cycle begins and its first burst
    // fires at once (13); the second follows at 1.5 (16), and the third cycle starts at 2.0 (21).
    EXPECT_EQ(counts, (std::vector<int>{5, 8, 8, 13, 13, 16, 16, 21, 21}));
}

TEST_F(ParticleSystemTest, TheStartDelayCountsAsPlayingWithoutEmitting) {
    fx->startDelay = 0.5f;
    fx->emissionRate = 8.f;
    fx->play();
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        frame();
        EXPECT_TRUE(fx->isPlaying());
        counts.push_back(fx->particleCount());
    }
    // The delay of 0.5 s takes up four frames. After it, 8 x 0.125 = 1 particle is born each
    // frame, and none has reached its 0.5 s of life yet.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 0, 1, 2}));
}

TEST_F(ParticleSystemTest, PlayAgainRestartsTheCycleAndKeepsParticles) {
    fx->duration = 0.5f;
    fx->looping = false;
    fx->emissionRate = 0.f;
    fx->startLifetime = {10.f, 10.f};
    fx->burstTimes = {0.f};
    fx->burstCounts = {4};
    fx->play();
    frame();
    // The first cycle is only 0.125 s old here. play() takes the time back to 0, so the burst
    // fires again and its 4 particles join the 4 still alive.
    fx->play();
    frame();
    EXPECT_EQ(fx->particleCount(), 8);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount) {
    fx->maxParticles = 10;
    // This would give 125 particles a frame. With lives of 5 s none die within the four frames, so
    // only the cap can hold the count at 10.
    fx->emissionRate = 1000.f;
    fx->startLifetime = {5.f, 5.f};
    fx->play();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(fx->particleCount(), 10);
}

TEST_F(ParticleSystemTest, EffectsDoNotShiftTheGamesRolls) {
    Random::initState(42);
    // The two rolls are recorded first, then the generator is seeded again and the first roll
    // repeated. If emission drew from the same generator, the roll after it would no longer equal
    // b.
    const int a = Random::range(0, 1000000);
    const int b = Random::range(0, 1000000);
    Random::initState(42);
    EXPECT_EQ(Random::range(0, 1000000), a);
    fx->emissionRate = 500.f;
    fx->play();
    frame();
    // Without particles nothing would have been drawn, and the comparison below would pass without
    // proving anything.
    ASSERT_GT(fx->particleCount(), 0);
    EXPECT_EQ(Random::range(0, 1000000), b);
}

TEST_F(ParticleSystemTest, GravityPullsAndColourAndSizeFollowTheParticlesLife) {
    fx->gameObject().localPosition = {100.f, 0.f, 0.f};
    fx->startSpeed = {0.f, 0.f};
    fx->startSize = {10.f, 10.f};
    // endSize is a factor on the start size, not a size: 3 x 10 = 30 at the end of life.
    fx->endSize = 3.f;
    fx->startLifetime = {2.f, 2.f};
    fx->gravity = {0.f, -8.f};
    fx->colorOverLife = true;
    fx->startColor = fx->startColor2 = {1.f, 0.5f, 0.f, 1.f};
    // emit() works on a stopped system. The particle moves and ages by the full step of the next
    // frame, so after two frames it is 1 s old, half of its 2 s.
    fx->emit(1);
    frame(0.5f);
    frame(0.5f);
    ASSERT_EQ(fx->particles().size(), 1u);
    const Particle& p = fx->particles()[0];
    EXPECT_FLOAT_EQ(p.position.x, 100.f);
    EXPECT_FLOAT_EQ(p.position.y, -6.f);  // v = -4 then -8, a step each
    EXPECT_FLOAT_EQ(p.size, 20.f);        // halfway from 10 to 30
    // Halfway through life the alpha has dropped from 1 to 0.5, while red, green and blue are
    // unchanged.
    EXPECT_EQ(p.color, (Color{1.f, 0.5f, 0.f, 0.5f}));
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectWorldParticlesStay) {
    for (bool world : {false, true}) {
        // The particle of the first pass lives 5 s, so it must be removed for the size check to
        // find just one.
        fx->clear();
        fx->worldSpace = world;
        fx->startSpeed = {0.f, 0.f};
        fx->startLifetime = {5.f, 5.f};
        fx->gameObject().localPosition = {10.f, 20.f, 0.f};
        fx->emit(1);
        frame();
        fx->gameObject().localPosition = {60.f, 20.f, 0.f};
        frame();
        ASSERT_EQ(fx->particles().size(), 1u);
        // particles() gives positions in the scene's coordinates in both modes, so a local
        // particle has to read as 60 after the object moved from 10.
        EXPECT_FLOAT_EQ(fx->particles()[0].position.x, world ? 10.f : 60.f) << (world ? "world" : "local");
    }
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheParticles) {
    fx->startSpeed = {100.f, 100.f};
    fx->startLifetime = {5.f, 5.f};

    fx->shape = ParticleShape::Cone;
    fx->angle = 10.f;
    fx->gameObject().localRotation = {0.f, 0.f, 90.f};  // the cone points left
    fx->emit(200);
    frame(0.125f);
    for (const Particle& p : fx->particles()) {
        const float heading = std::atan2(p.position.y, p.position.x) * 180.f / std::numbers::pi_v<float>;
        // Straight left is both 180 and -180 degrees, and particles on either side of it get
        // headings of opposite sign. The absolute value brings them together: 175 and -175 are
        // both 5 degrees off the axis.
        EXPECT_NEAR(std::abs(heading), 180.f, 10.001f);
        // Speed 100 for 0.125 s is 12.5, measured from the origin, so the particles have to start
        // at the cone's tip.
        EXPECT_NEAR(std::hypot(p.position.x, p.position.y), 12.5f, 1e-3f);
    }

    fx->clear();
    fx->shape = ParticleShape::Circle;
    fx->radius = 30.f;
    // Without speed the particles stay where they were born, so the positions show the shape
    // itself.
    fx->startSpeed = {0.f, 0.f};
    fx->emit(200);
    frame(0.125f);
    float farthest = 0.f;
    for (const Particle& p : fx->particles()) farthest = std::max(farthest, std::hypot(p.position.x, p.position.y));
    EXPECT_LE(farthest, 30.001f);
    EXPECT_GT(farthest, 20.f) << "the disc is filled, not only its centre";
}

// However many particles move together, each steps as one alone would: velocity first, then
// position from the new velocity, the spin on the rotation.
TEST_F(ParticleSystemTest, EveryParticleStepsAsOneAloneWould) {
    fx->startSpeed = {0.f, 0.f};
    fx->startLifetime = {10.f, 10.f};
    fx->angularVelocity = {33.f, 33.f};
    fx->gravity = {7.f, -50.f};
    // The counts 7 and 13 leave remainders of 3 and 1 when divided by 4, so particles outside a
    // full group of four are compared too.
    for (int count : {1, 4, 7, 13}) {
        fx->clear();
        fx->emit(count);
        float vx = 0.f, vy = 0.f, x = 0.f, y = 0.f, rotation = 0.f;
        for (float dt : {0.1f, 0.0625f, 0.3f}) {
            frame(dt);
            // The results are compared with exact equality, so these sums must keep the system's
            // order of operations. In the first step vy becomes -50 x 0.1 = -5 and y becomes -0.5;
            // adding the position first would leave y at 0.
            vx += fx->gravity.x * dt;
            vy += fx->gravity.y * dt;
            x += vx * dt;
            y += vy * dt;
            rotation += 33.f * dt;
        }
        const std::vector<Particle>& out = fx->particles();
        ASSERT_EQ(out.size(), static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].position.x, x) << count << " particles, particle " << i;
            EXPECT_EQ(out[i].position.y, y) << count << " particles, particle " << i;
            EXPECT_EQ(out[i].rotation, rotation) << count << " particles, particle " << i;
        }
    }
}

// Particles that die leave the others as they were: every survivor keeps its own motion, size,
// spin and colour, and the emission order. The twin system draws the same numbers (only the lifetime's
// range differs) and keeps all of its particles, so the survivors are exactly a part of its list.
// It sits at the same path in a scene of its own, so it is seeded alike.
TEST_F(ParticleSystemTest, DyingParticlesLeaveTheSurvivorsUnchangedAndInOrder) {
    Scene twinScene{"twin"};
    auto& twin = twinScene.createObject("fx").addComponent<ParticleSystem>();
    // The two systems must be set up alike, and setting endSize or colorOverLife here would break
    // the comparison: size and colour would then depend on the lifetime, which differs between
    // them.
    for (ParticleSystem* p : {fx, &twin}) {
        p->stop();
        p->clear();
        p->startSpeed = {10.f, 90.f};
        p->startSize = {1.f, 50.f};
        p->startRotation = {0.f, 360.f};
        p->angularVelocity = {-90.f, 90.f};
        p->startColor = {1.f, 0.f, 0.f, 1.f};
        p->startColor2 = {0.f, 1.f, 1.f, 0.5f};
        p->gravity = {3.f, -20.f};
        p->shape = ParticleShape::Circle;
        p->radius = 12.f;
    }
    fx->startLifetime = {0.05f, 1.f};
    // The range has equal ends but must still use up one draw, or the twin's later values would
    // shift against those of fx.
    twin.startLifetime = {50.f, 50.f};
    fx->emit(60);
    twin.emit(60);
    int lastCount = fx->particleCount();
    int framesWithDeaths = 0;
    for (int f = 0; f < 12; ++f) {
        frame(0.0625f);
        // frame() has already set the step, so the twin is only ticked. A second beginFrame()
        // would advance the time twice.
        twinScene.tick();
        const std::vector<Particle>& kept = fx->particles();
        const std::vector<Particle>& all = twin.particles();
        ASSERT_EQ(all.size(), 60u);
        // The random size serves as a particle's identity. j only moves forward through the twin's
        // list, so a survivor that is out of order runs it to the end and fails the assertion.
        std::size_t j = 0;
        for (const Particle& p : kept) {
            while (j < all.size() && all[j].size != p.size) ++j;
            ASSERT_LT(j, all.size()) << "frame " << f << ": a survivor is not in the twin's list, or out of order";
            EXPECT_EQ(p.position, all[j].position) << "frame " << f << ", particle " << j;
            EXPECT_EQ(p.rotation, all[j].rotation) << "frame " << f << ", particle " << j;
            EXPECT_EQ(p.color, all[j].color) << "frame " << f << ", particle " << j;
            ++j;
        }
        if (fx->particleCount() < lastCount) ++framesWithDeaths;
        lastCount = fx->particleCount();
    }
    EXPECT_GE(framesWithDeaths, 8) << "the lifetimes are spread, so particles die over many frames";
    // 12 frames are 0.75 s, so particles with a life between that and 1 s are still there to
    // compare.
    EXPECT_GT(fx->particleCount(), 0);
}

// The stream draws what the engine's generator draws from the same seed, without touching it.
TEST(RandomStreamTest, DrawsAsTheEngineGeneratorFromTheSameSeed) {
    for (std::uint32_t seed : {1u, 7u, 0xDEADBEEFu, 0u}) {
        RandomStream stream(seed);
        Random::initState(seed);
        for (int i = 0; i < 1000; ++i) {
            // Mixing the two kinds of draw shows that each uses up as much of the sequence in the
            // stream as in the engine; a difference would throw off the draws that follow.
            if (i % 3 == 0) ASSERT_EQ(stream.value(), Random::value()) << "seed " << seed << ", draw " << i;
            else ASSERT_EQ(stream.range(-5.f, 250.f), Random::range(-5.f, 250.f)) << "seed " << seed << ", draw " << i;
        }
    }
    Random::initState(3);
    const Random::State before = Random::state();
    RandomStream other(11);
    for (int i = 0; i < 10; ++i) other.value();
    EXPECT_EQ(Random::state(), before);
}

} // namespace

// A system with nothing to do leaves the frame's updates; what gives it work brings it back, so it
// emits and moves its particles from the next frame on.
TEST_F(ParticleSystemTest, AnIdleSystemSleepsUntilPlayOrEmitAndThenMovesAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*give)(ParticleSystem&);
    };
    const Case cases[] = {
        {"play", [](ParticleSystem& p) { p.play(); }},
        {"emit", [](ParticleSystem& p) { p.emit(3); }},
    };
    fx->emissionRate = 40.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx->stop();
        fx->clear();
        // The system goes to sleep in a frame that finds it stopped and empty, so one has to pass
        // before asleep() is checked.
        frame();
        ASSERT_TRUE(fx->asleep());
        c.give(*fx);
        EXPECT_FALSE(fx->asleep());
        frame();
        frame();
        ASSERT_GT(fx->particleCount(), 0);
        // Particles are kept in emission order, so the front one is the oldest and has had the
        // longest time to move.
        const Vec3 at = fx->particles().front().position;
        EXPECT_GT(std::hypot(at.x, at.y), 1.f) << "the first particle has not moved";
    }
}
