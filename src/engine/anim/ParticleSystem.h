#pragma once
#include <string>
#include <vector>

#include "engine/anim/RandomStream.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace orvo {

// One particle as the renderer draws it.
struct Particle {
    Vec3 position;  // world units (canvas units when the system sits under a Canvas)
    float size;     // diameter, same units
    Color color;
    float rotation; // degrees
};

enum class ParticleShape { Point, Circle, Cone };

// A simple sprite particle effect in game time.
//
// A cycle lasts `duration`: emission starts after `startDelay`, emits `emissionRate` particles a
// second plus the bursts (burstCounts[i] particles at burstTimes[i] into the cycle), and repeats
// while `looping`. Each particle lives `startLifetime` seconds and starts with a speed, size,
// rotation and colour drawn from the ranges ([min, max]; the colour between startColor and
// startColor2), away from the shape: from a point in any direction, from a disc of `radius`
// outwards, or from a cone of half-angle `angle` pointing up (turned with the object). Gravity
// pulls it; with colorOverLife its colour goes from the start colour to start x endColor (by
// default it fades out), and its size to start x endSize.
//
// play() starts a cycle from the beginning (particles already out stay); stop() ends emission and
// lets the particles die out; clear() removes them. isPlaying() is true while emitting (the start
// delay included) or while particles are still alive, as in the common engines; isEmitting() is the
// emission alone.
//
// Particles are simulated relative to the object (they follow it) unless `worldSpace` is set, and
// drawn at `sprite` (empty: a soft dot). particles() holds them for the renderer, measured from
// origin() (the object's world position): a renderer that places the object elsewhere (a canvas)
// draws them at position - origin() from its own placement.
class ParticleSystem : public Component {
public:
    void describe(Fields& f) override;

    float duration = 5.f;
    bool looping = true;
    float startDelay = 0.f;
    bool playOnAwake = true;
    float emissionRate = 10.f;
    std::vector<float> burstTimes;
    std::vector<int> burstCounts;
    Vec2 startLifetime{1.f, 1.f};
    Vec2 startSpeed{100.f, 100.f};
    Vec2 startSize{16.f, 16.f};
    Vec2 startRotation{0.f, 0.f};
    Vec2 angularVelocity{0.f, 0.f};
    Color startColor;
    Color startColor2;
    Vec2 gravity{0.f, 0.f};
    bool colorOverLife = false;
    Color endColor{1.f, 1.f, 1.f, 0.f};
    float endSize = 1.f;
    ParticleShape shape = ParticleShape::Point;
    float radius = 0.f;
    float angle = 25.f;
    int maxParticles = 1000;
    bool worldSpace = false;
    std::string sprite;
    int randomSeed = 0;  // 0: taken from the object's path, so each effect differs but replays the same
    // In the world, where it draws among the pictures when no picture or text on its object orders it.
    int sortingOrder = 0;

    void play();
    void stop();
    void clear();
    bool isPlaying() const { return emitting_ || !live_.empty(); }
    bool isEmitting() const { return emitting_; }
    // Adds particles now, as a burst would (up to maxParticles).
    void emit(int count);

    // As of the last update; put together when first asked for, so a frame nobody draws skips it.
    const std::vector<Particle>& particles() const;
    int particleCount() const { return static_cast<int>(live_.alive()); }
    Vec3 origin() const;

protected:
    void awake() override;
    void update() override;

private:
    // The particles, one array per quantity, so a frame's motion runs over plain floats without
    // touching what only spawning and drawing read. Index i of every array is slot i, in the order
    // the particles were emitted. A slot the last motion step found with its age at its lifetime is
    // dead, skipped until removeDead() drops the dead slots; slots emitted since are alive.
    struct LiveParticles {
        std::vector<float> x, y, z;  // from the object (world position when worldSpace)
        std::vector<float> vx, vy;
        std::vector<float> age, lifetime;
        std::vector<float> diameter, rotation, spin;
        std::vector<Color> color;
        std::size_t dead = 0;     // dead slots, as of the last motion step
        std::size_t stepped = 0;  // slots the last motion step moved

        std::size_t count() const { return age.size(); }
        std::size_t alive() const { return age.size() - dead; }
        bool empty() const { return alive() == 0; }
        bool isDead(std::size_t i) const { return i < stepped && age[i] >= lifetime[i]; }
        void clear();
        // Drops the dead slots, keeping the others' order.
        void removeDead();
    };
    void advanceEmission(float dt);
    void emitBursts(float upTo);
    void simulate(float dt);
    void publish() const;
    // What every particle of one emission starts from, found once for all of them.
    struct Emitter {
        Vec3 scale{};
        Vec3 origin{};         // the object's world position when worldSpace
        float coneAxis = 0.f;  // radians
        float coneAxisSin = 0.f, coneAxisCos = 0.f;
        float coneSpread = 0.f;  // radians
    };
    Emitter emitter() const;
    void spawn(const Emitter& from);
    float emitterAngle() const;
    float draw(Vec2 range);

    bool emitting_ = false;
    float delayLeft_ = 0.f;
    float cycleTime_ = 0.f;
    std::size_t nextBurst_ = 0;
    float rateCarry_ = 0.f;
    std::vector<std::pair<float, int>> bursts_;  // by time
    LiveParticles live_;
    mutable std::vector<Particle> particles_;
    // What the last update left to publish: the first publishCount_ live particles (emit() only
    // appends), placed from publishFrom_.
    Vec3 publishFrom_{};
    std::size_t publishCount_ = 0;
    mutable bool publishPending_ = false;
    RandomStream random_;
    bool seeded_ = false;
};

} // namespace orvo
