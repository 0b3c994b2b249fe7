#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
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
    if (!seeded_) {
        random_.reseed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : hashPath(gameObject().path()));
        seeded_ = true;
    }
    bursts_.clear();
    const std::size_t n = std::min(burstTimes.size(), burstCounts.size());
    if (burstTimes.size() != burstCounts.size())
        Debug::logWarning("particle system on '" + gameObject().path() + "': " + std::to_string(burstTimes.size()) +
                          " burst times but " + std::to_string(burstCounts.size()) + " burst counts");
    for (std::size_t i = 0; i < n; ++i) bursts_.push_back({burstTimes[i], burstCounts[i]});
    std::stable_sort(bursts_.begin(), bursts_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    emitting_ = true;
    wake();
    delayLeft_ = std::max(startDelay, 0.f);
    cycleTime_ = 0.f;
    nextBurst_ = 0;
    rateCarry_ = 0.f;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() {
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
    simulate(dt);
    if (emitting_) advanceEmission(dt);
    publishFrom_ = worldSpace ? Vec3{} : origin();
    publishCount_ = live_.size();
    publishPending_ = true;
}

const std::vector<Particle>& ParticleSystem::particles() const {
    if (publishPending_) publish();
    return particles_;
}

void ParticleSystem::advanceEmission(float dt) {
    float remaining = dt;
    if (delayLeft_ > 0.f) {
        const float d = std::min(delayLeft_, remaining);
        delayLeft_ -= d;
        remaining -= d;
        if (delayLeft_ > 0.f) return;
    }
    const float length = std::max(duration, 0.f);
    while (emitting_) {
        const float reached = cycleTime_ + remaining;
        const float end = std::min(reached, length);
        emitBursts(end);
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
        if (remaining >= length * kMaxCyclesPerFrame) remaining = std::fmod(remaining, length);
        cycleTime_ = 0.f;
        nextBurst_ = 0;
    }
}

void ParticleSystem::emitBursts(float upTo) {
    while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].first <= upTo) emit(bursts_[nextBurst_++].second);
}

void ParticleSystem::emit(int count) {
    const int room = std::max(maxParticles, 0) - static_cast<int>(live_.size());
    const int made = std::min(count, room);
    if (made > 0) {
        const Emitter from = emitter();
        for (int i = 0; i < made; ++i) live_.push_back(spawn(from));
    }
    if (!live_.empty()) wake();
}

float ParticleSystem::draw(Vec2 range) { return random_.range(range.x, range.y); }

float ParticleSystem::emitterAngle() const {
    float z = 0.f;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) z += o->localRotation.z;
    return z;
}

ParticleSystem::Emitter ParticleSystem::emitter() const {
    Emitter e;
    e.scale = gameObject().worldScale();
    if (worldSpace) e.origin = gameObject().worldPosition();
    if (shape == ParticleShape::Cone) e.coneAxis = radians(90.f + emitterAngle());
    return e;
}

ParticleSystem::Live ParticleSystem::spawn(const Emitter& from) {
    Live p{};
    Vec3 at{};
    float heading = 0.f;  // radians, 0 = +x
    switch (shape) {
    case ParticleShape::Point:
        heading = random_.range(0.f, 2.f * std::numbers::pi_v<float>);
        break;
    case ParticleShape::Circle: {
        heading = random_.range(0.f, 2.f * std::numbers::pi_v<float>);
        const float r = radius * std::sqrt(random_.value());
        at = {std::cos(heading) * r, std::sin(heading) * r, 0.f};
        break;
    }
    case ParticleShape::Cone: {
        const float axis = from.coneAxis;
        const float spread = radians(std::clamp(angle, 0.f, 180.f));
        heading = axis + random_.range(-spread, spread);
        const float across = random_.range(-radius, radius);
        at = {-std::sin(axis) * across, std::cos(axis) * across, 0.f};
        break;
    }
    }
    const float speedNow = draw(startSpeed);
    const Vec3 scale = from.scale;
    p.velocity = {std::cos(heading) * speedNow * scale.x, std::sin(heading) * speedNow * scale.y, 0.f};
    p.offset = {at.x * scale.x, at.y * scale.y, 0.f};
    if (worldSpace) p.offset = p.offset + from.origin;
    p.lifetime = std::max(draw(startLifetime), 0.f);
    p.size = draw(startSize) * std::abs(scale.x);
    p.rotation = draw(startRotation);
    p.spin = draw(angularVelocity);
    p.color = lerp(startColor, startColor2, random_.value());
    return p;
}

void ParticleSystem::simulate(float dt) {
    const Vec3 pull{gravity.x, gravity.y, 0.f};
    for (Live& p : live_) {
        p.age += dt;
        p.velocity = p.velocity + pull * dt;
        p.offset = p.offset + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(live_, [](const Live& p) { return p.age >= p.lifetime; });
}

Vec3 ParticleSystem::origin() const { return gameObject().worldPosition(); }

void ParticleSystem::publish() const {
    publishPending_ = false;
    particles_.clear();
    const Vec3 from = publishFrom_;
    for (std::size_t i = 0; i < publishCount_ && i < live_.size(); ++i) {
        const Live& p = live_[i];
        const float u = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
        Color c = p.color;
        if (colorOverLife) c = lerp(c, Color{c.r * endColor.r, c.g * endColor.g, c.b * endColor.b, c.a * endColor.a}, u);
        const float size = p.size * (1.f + (endSize - 1.f) * u);
        particles_.push_back({from + p.offset, size, c, p.rotation});
    }
}

} // namespace orvo
