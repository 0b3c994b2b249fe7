// The simulated player: each frame a policy looks at the battle and presses what it would press.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace orvo::sim {

// What the player sees of the battle at the start of a frame.
struct BattleView {
    double time = 0.0;  // game seconds since the battle began
    float heroLife = 0.f, heroMaxLife = 1.f;
    float heroEnergy = 0.f, heroMaxEnergy = 1.f;
    float heroAtkSpeed = 0.f;
    bool heroDead = false;
    bool bossDead = false;
    // A chest is on screen: waiting for a hold, or open with its reward shown.
    bool chestWaiting = false;
    bool chestOpen = false;
    bool finisherArmed = false;
    // The arming window has counted its second: the next energy press releases.
    bool finisherReady = false;
    float marker = 0.f;  // where the release marker stands, 0 ... 1
    bool dragonResting = false;
    bool helperFighting = false;
    std::array<std::int32_t, 4> potions{};

    float lifeShare() const { return heroMaxLife > 0.f ? heroLife / heroMaxLife : 0.f; }
};

// What the player can do, each as the battle's own button or touch would do it.
class BattleHand {
public:
    virtual ~BattleHand() = default;
    virtual const BattleView& view() const = 0;
    virtual void attack() = 0;
    virtual void life() = 0;
    virtual void energy() = 0;
    virtual void potion(int number) = 0;  // 1 ... 4
    virtual void tapHelper() = 0;
    virtual void holdChest(bool down) = 0;
    virtual void continueAfterChest() = 0;
    // A raw touch anywhere on the 1920x1080 screen, through the event system.
    virtual void pointerDown(Vec2 at) = 0;
    virtual void pointerUp(Vec2 at) = 0;
    // A key (the back key, the desktop keys): down now, up on the next frame.
    virtual void key(Key k) = 0;
};

struct PolicySettings {
    // steady: the life button below this share of life, a healing potion below the next.
    float healBelow = 0.5f;
    float potionBelow = 0.25f;
    // Taps a second of the hand that is not holding attack.
    float tapsPerSecond = 6.f;
    // random: presses a second.
    float randomPressesPerSecond = 12.f;
};

class Policy {
public:
    virtual ~Policy() = default;
    virtual void act(BattleHand& hand, float frameDelta) = 0;
};

// "idle", "masher", "steady" or "random"; nothing for another name. The random policy draws from
// its own stream, seeded from the run's seed, so the game's draws stay as they are.
std::unique_ptr<Policy> makePolicy(std::string_view name, const PolicySettings& settings, std::uint32_t runSeed);
bool isPolicyName(std::string_view name);

} // namespace orvo::sim
