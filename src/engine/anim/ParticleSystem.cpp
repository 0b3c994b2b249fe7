/*
 * Emits particles at a steady rate and in timed bursts, moves them under gravity and hands out a
 * list to draw. play sets up a cycle and wakes the component; update then moves the particles,
 * emits new ones and notes what to publish, and particles() builds the list from that note when
 * asked. A particle is one index across the parallel arrays of live_, so code that adds or removes
 * must treat them all alike. With nothing emitting and no slots filled the component sleeps until
 * play or emit wakes it.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {

// A frame longer than this many cycles of a looping system skips the cycles in between.
constexpr float kMaxCyclesPerFrame = 4.f;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

Color lerp(Color a, Color b, float u) {
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

// A fixed function of the path, so an object at the same path gets the same seed on each run. The
// multiplication is meant to wrap at 32 bits.
std::uint32_t hashPath(const std::string& path) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : path) h = (h ^ c) * 16777619u;
    return h;
}

} // namespace

void ParticleSystem::describe(Fields& f) {
    f.field("duration", duration);
    f.field("looping", looping);
    f.field("startDelay", startDelay);
    f.field("playOnAwake", playOnAwake);
    f.field("emissionRate", emissionRate);
    f.field("burstTimes", burstTimes);
    f.field("burstCounts", burstCounts);
    f.field("startLifetime", startLifetime);
    f.field("startSpeed", startSpeed);
    f.field("startSize", startSize);
    f.field("startRotation", startRotation);
    f.field("angularVelocity", angularVelocity);
    f.field("startColor", startColor);
    f.field("startColor2", startColor2);
    f.field("gravity", gravity);
    f.field("colorOverLife", colorOverLife);
    f.field("endColor", endColor);
    f.field("endSize", endSize);
    f.field("shape", shape, {"point", "circle", "cone"});
    f.field("radius", radius);
    f.field("angle", angle);
    f.field("maxParticles", maxParticles);
    f.field("worldSpace", worldSpace);
    f.field("sprite", sprite);
    f.field("randomSeed", randomSeed);
    f.field("sortingOrder", sortingOrder);
}

void ParticleSystem::awake() {
    if (!sprite.empty()) Resources::picture(sprite);  // a missing picture is reported at scene start
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    // Seeded on the first play only: a later play goes on in the random sequence and so looks
    // different. A randomSeed of 0 takes the seed from the object's path.
    if (!seeded_) {
        random_.reseed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : hashPath(gameObject().path()));
        seeded_ = true;
    }
    bursts_.clear();
    // Times and counts pair up by index as far as the shorter list goes: three times with two
    // counts give two bursts and a warning.
    const std::size_t n = std::min(burstTimes.size(), burstCounts.size());
    if (burstTimes.size() != burstCounts.size())
        Debug::logWarning("particle system on '" + gameObject().path() + "': " + std::to_string(burstTimes.size()) +
                          " burst times but " + std::to_string(burstCounts.size()) + " burst counts");
    for (std::size_t i = 0; i < n; ++i) bursts_.push_back({burstTimes[i], burstCounts[i]});
    // emitBursts walks the list once per cycle and stops at the first burst not yet due, so it
    // must be sorted by time. Bursts at equal times keep their given order.
    std::stable_sort(bursts_.begin(), bursts_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    emitting_ = true;
    // Needed because an idle update puts the component to sleep. Particles still alive from an
    // earlier play are kept; emission alone starts over.
    wake();
    delayLeft_ = std::max(startDelay, 0.f);
    cycleTime_ = 0.f;
    nextBurst_ = 0;
    rateCarry_ = 0.f;
}

// Particles already out live on to their end, and update keeps running for them.
void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() {
    // Emission is left as it is, so a system that is playing fills up again on its next update.
    live_.clear();
    particles_.clear();
    publishPending_ = false;
}

void ParticleSystem::update() {
    // Idle: nothing to move and nothing to emit, and particles_ was emptied when the last one died.
    // It sleeps until play() or emit() gives it work.
    if (!emitting_ && live_.empty()) {
        sleep();
        return;
    }
    const float dt = Time::deltaTime();
    // Moves the old particles before new ones are added, so a particle is published at its
    // starting place with age 0 in the frame it is emitted.
    simulate(dt);
    if (emitting_) advanceEmission(dt);
    // The place and the slot count are fixed now, while the list is built later: an object moved
    // or a particle emitted after this update shows from the next one.
    publishFrom_ = worldSpace ? Vec3{} : origin();
    publishCount_ = live_.count();
    publishPending_ = true;
}

const std::vector<Particle>& ParticleSystem::particles() const {
    // A system nobody reads in a frame skips the cost of building the list. The returned reference
    // is to a list that a later call refills.
    if (publishPending_) publish();
    return particles_;
}

void ParticleSystem::advanceEmission(float dt) {
    float remaining = dt;
    if (delayLeft_ > 0.f) {
        // With 0.5 of delay left and a frame of 0.6, the delay takes 0.5 and the cycle starts with
        // the remaining 0.1.
        const float d = std::min(delayLeft_, remaining);
        delayLeft_ -= d;
        remaining -= d;
        if (delayLeft_ > 0.f) return;
    }
    const float length = std::max(duration, 0.f);
    while (emitting_) {
        const float reached = cycleTime_ + remaining;
        const float end = std::min(reached, length);
        // Bursts go before the steady rate, so they get the room first when maxParticles is nearly
        // reached. A burst timed after duration does not fire, as end stops at the cycle's length.
        emitBursts(end);
        // Carries the fraction over, so low rates still emit: at 10 per second a frame of 0.016
        // adds 0.16, and the seventh frame reaches 1.12, emits one and keeps 0.12.
        rateCarry_ += std::max(emissionRate, 0.f) * (end - cycleTime_);
        const float whole = std::floor(rateCarry_);
        rateCarry_ -= whole;
        emit(static_cast<int>(whole));
        cycleTime_ = end;
        if (reached < length) return;
        // The cycle is over.
        if (!looping || length <= 0.f) {
            emitting_ = false;
            return;
        }
        remaining = reached - length;
        // With length 1, 5.25 left becomes 0.25 and the five whole cycles in between emit nothing;
        // 3.5 left is played out in full.
        if (remaining >= length * kMaxCyclesPerFrame) remaining = std::fmod(remaining, length);
        cycleTime_ = 0.f;
        nextBurst_ = 0;
    }
}

void ParticleSystem::emitBursts(float upTo) {
    while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].first <= upTo) emit(bursts_[nextBurst_++].second);
}

void ParticleSystem::emit(int count) {
    const int room = std::max(maxParticles, 0) - static_cast<int>(live_.alive());
    // With maxParticles 100 and 95 alive, emit(20) makes 5. A negative count, or a limit lowered
    // below the number alive, makes none.
    const int made = std::min(count, room);
    if (made > 0) {
        // Worked out once for the batch, since its particles share the same place, scale and cone.
        const Emitter from = emitter();
        for (int i = 0; i < made; ++i) spawn(from);
    }
    // emit may be called on a sleeping system without play; the new particles need update to move
    // and end.
    if (!live_.empty()) wake();
}

float ParticleSystem::draw(Vec2 range) { return random_.range(range.x, range.y); }

float ParticleSystem::emitterAngle() const {
    float z = 0.f;
    // Adds up the z rotations of the object and its parents; rotation about x and y does not turn
    // the cone.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) z += o->localRotation.z;
    return z;
}

ParticleSystem::Emitter ParticleSystem::emitter() const {
    Emitter e;
    e.scale = gameObject().worldScale();
    if (worldSpace) e.origin = gameObject().worldPosition();
    if (shape == ParticleShape::Cone) {
        // An unrotated cone points along +y; an object turned by -90 degrees gives axis 0, which
        // is +x. The spread goes to either side of the axis, so an angle of 180 covers the full
        // circle.
        e.coneAxis = radians(90.f + emitterAngle());
        e.coneAxisSin = std::sin(e.coneAxis);
        e.coneAxisCos = std::cos(e.coneAxis);
        e.coneSpread = radians(std::clamp(angle, 0.f, 180.f));
    }
    return e;
}

// The order of the random draws is part of the look: for a given seed, adding or moving one
// changes the particles that follow.
void ParticleSystem::spawn(const Emitter& from) {
    Vec3 at{};
    float heading = 0.f;  // radians, 0 = +x
    switch (shape) {
    case ParticleShape::Point:
        heading = random_.range(0.f, 2.f * std::numbers::pi_v<float>);
        break;
    case ParticleShape::Circle: {
        heading = random_.range(0.f, 2.f * std::numbers::pi_v<float>);
        // The square root spreads particles evenly over the area: a draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area. Without it they would crowd at
        // the centre.
        const float r = radius * std::sqrt(random_.value());
        at = {std::cos(heading) * r, std::sin(heading) * r, 0.f};
        break;
    }
    case ParticleShape::Cone: {
        heading = from.coneAxis + random_.range(-from.coneSpread, from.coneSpread);
        const float across = random_.range(-radius, radius);
        // Places the particle on a line through the emitter at right angles to the axis, 2 *
        // radius long. For an axis of 90 degrees the sine is 1, so the line lies along x.
        at = {-from.coneAxisSin * across, from.coneAxisCos * across, 0.f};
        break;
    }
    }
    const float speedNow = draw(startSpeed);
    const Vec3 scale = from.scale;
    Vec3 offset{at.x * scale.x, at.y * scale.y, 0.f};
    // World-space particles store their final place and stay behind when the object moves.
    // Otherwise the offset alone is stored and publish adds the object's position.
    if (worldSpace) offset = offset + from.origin;
    // From here one value goes into each array, so that they keep equal length. The object's scale
    // is built in at birth; a later change does not affect this particle.
    live_.x.push_back(offset.x);
    live_.y.push_back(offset.y);
    live_.z.push_back(offset.z);
    live_.vx.push_back(std::cos(heading) * speedNow * scale.x);
    live_.vy.push_back(std::sin(heading) * speedNow * scale.y);
    live_.age.push_back(0.f);
    live_.lifetime.push_back(std::max(draw(startLifetime), 0.f));
    live_.diameter.push_back(draw(startSize) * std::abs(scale.x));
    live_.rotation.push_back(draw(startRotation));
    live_.spin.push_back(draw(angularVelocity));
    live_.color.push_back(lerp(startColor, startColor2, random_.value()));
}

namespace {

// Four floats moved as one: the compilers' vector extension (SSE on x86, SIMD or plain floats on
// WebAssembly), the same arithmetic per lane as one float at a time, so the results are identical.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

Float4 load4(const float* p) {
    Float4 v;
    // Copied bytewise because the arrays need not be aligned to 16 bytes, which reading through a
    // Float4 pointer would require.
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

} // namespace

void ParticleSystem::simulate(float dt) {
    const float pullX = gravity.x * dt, pullY = gravity.y * dt;
    const std::size_t n = live_.count();
    float* x = live_.x.data();
    float* y = live_.y.data();
    float* vx = live_.vx.data();
    float* vy = live_.vy.data();
    float* age = live_.age.data();
    float* rotation = live_.rotation.data();
    const float* spin = live_.spin.data();
    const float* lifetime = live_.lifetime.data();
    std::size_t i = 0;
    Int4 dead4{};
    // Takes four slots at a time and leaves the rest to the loop below: of 10 slots, 8 go here and
    // 2 there. Both loops must do the same steps in the same order, or a particle's motion would
    // depend on its index.
    for (; i + 4 <= n; i += 4) {
        const Float4 aged = load4(age + i) + dt;
        // The velocity changes before the position uses it: with gravity -10, a frame of 0.1 and
        // no speed, y velocity becomes -1 and y moves by -0.1 in this same frame.
        const Float4 velocityX = load4(vx + i) + pullX;
        const Float4 velocityY = load4(vy + i) + pullY;
        store4(age + i, aged);
        store4(vx + i, velocityX);
        store4(vy + i, velocityY);
        store4(x + i, load4(x + i) + velocityX * dt);
        store4(y + i, load4(y + i) + velocityY * dt);
        store4(rotation + i, load4(rotation + i) + load4(spin + i) * dt);
        dead4 -= aged >= load4(lifetime + i);  // a true lane is -1
    }
    std::size_t dead = static_cast<std::size_t>(dead4[0] + dead4[1] + dead4[2] + dead4[3]);
    for (; i < n; ++i) {
        age[i] += dt;
        vx[i] += pullX;
        vy[i] += pullY;
        x[i] += vx[i] * dt;
        y[i] += vy[i] * dt;
        rotation[i] += spin[i] * dt;
        dead += age[i] >= lifetime[i] ? 1 : 0;
    }
    // Counted afresh over the slots, including those that died in earlier frames. Of 10 slots, 5
    // dead stay where they are and a sixth brings on the removal.
    live_.dead = dead;
    live_.stepped = n;
    // The dead stay in their places (ages only grow, so they stay dead) until they are half of the
    // slots: then one pass removes them all, instead of shifting the survivors at every death.
    if (dead * 2 > n) live_.removeDead();
}

void ParticleSystem::LiveParticles::clear() {
    for (auto* v : {&x, &y, &z, &vx, &vy, &age, &lifetime, &diameter, &rotation, &spin}) v->clear();
    color.clear();
    dead = 0;
    stepped = 0;
}

namespace {
// Moves the entries whose particle is alive to the front, in order, and cuts the rest.
template <class T> void keepAlive(std::vector<T>& v, const std::vector<float>& age, const std::vector<float>& lifetime) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!(age[i] >= lifetime[i])) v[kept++] = v[i];
    v.resize(kept);
}
} // namespace

void ParticleSystem::LiveParticles::removeDead() {
    // Age and lifetime decide who is kept, so they must still be whole while the other arrays are
    // packed.
    for (auto* v : {&x, &y, &z, &vx, &vy, &diameter, &rotation, &spin}) keepAlive(*v, age, lifetime);
    keepAlive(color, age, lifetime);
    // Age and lifetime last, as they say who is alive.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < age.size(); ++i) {
        if (age[i] >= lifetime[i]) continue;
        // kept does not run ahead of i, so packing in place overwrites no entry still to be read.
        // With slot 1 of four dead, slot 2 moves to 1 and slot 3 to 2.
        age[kept] = age[i];
        lifetime[kept] = lifetime[i];
        ++kept;
    }
    age.resize(kept);
    lifetime.resize(kept);
    dead = 0;
    stepped = kept;
}

Vec3 ParticleSystem::origin() const { return gameObject().worldPosition(); }

void ParticleSystem::publish() const {
    publishPending_ = false;
    particles_.clear();
    const Vec3 from = publishFrom_;
    // Leaves out slots added by emit after the update that made this note.
    const std::size_t n = std::min(publishCount_, live_.count());
    particles_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (live_.isDead(i)) continue;
        const float lifetime = live_.lifetime[i];
        // Runs from 0 at birth to 1 at the end of life; a zero lifetime counts as the end and
        // avoids the division.
        const float u = lifetime > 0.f ? std::clamp(live_.age[i] / lifetime, 0.f, 1.f) : 1.f;
        Color c = live_.color[i];
        // endColor is a factor on the particle's own colour: a starting alpha of 0.8 with an end
        // alpha of 0 gives 0.4 halfway.
        if (colorOverLife) c = lerp(c, Color{c.r * endColor.r, c.g * endColor.g, c.b * endColor.b, c.a * endColor.a}, u);
        // endSize is a factor too: diameter 2 with endSize 0.5 is 1.5 halfway and 1 at the end.
        const float size = live_.diameter[i] * (1.f + (endSize - 1.f) * u);
        particles_.push_back({from + Vec3{live_.x[i], live_.y[i], live_.z[i]}, size, c, live_.rotation[i]});
    }
}

} // namespace orvo
