#include <array>

#include "app/orvo-sim/Policy.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/VsBtnKeepPressHelper.h"

namespace orvo::sim {
namespace {

using FRE = FullEnergyReleaseEffective;

// Only what comes on its own: the hero stands and takes the boss's blows.
class IdlePolicy final : public Policy {
public:
    void act(BattleHand&, float) override {}
};

// Holds the chest until it opens and continues at once.
void takeChest(BattleHand& hand) {
    const BattleView& v = hand.view();
    if (v.chestWaiting) hand.holdChest(true);
    if (v.chestOpen) {
        hand.holdChest(false);
        hand.continueAfterChest();
    }
}

// Attacks every frame and does nothing else but open the chests.
class MasherPolicy final : public Policy {
public:
    void act(BattleHand& hand, float) override {
        takeChest(hand);
        hand.attack();
    }
};

// A careful player: one thumb holds attack (the button repeats at the hero's attack speed), the
// other taps: a potion when life is low, the finisher released on its strongest zone, the life
// button below the heal threshold, helper monsters, and energy otherwise.
class SteadyPolicy final : public Policy {
public:
    explicit SteadyPolicy(const PolicySettings& s) : settings_(s) {}

    void act(BattleHand& hand, float dt) override {
        const BattleView& v = hand.view();
        takeChest(hand);
        sinceAttack_ += dt;
        sinceTap_ += dt;
        sincePotion_ += dt;
        if (v.chestWaiting || v.chestOpen || v.heroDead) return;
        if (sinceAttack_ >= VsBtnKeepPressHelper::intervalFor(v.heroAtkSpeed)) {
            sinceAttack_ = 0.f;
            hand.attack();
        }
        // The release is timed to the marker, not to the tapping rhythm.
        if (v.finisherReady && FullEnergy::getResult(v.marker) == wantedFinisher(v)) {
            hand.energy();
            sinceTap_ = 0.f;
            return;
        }
        if (sinceTap_ < 1.f / settings_.tapsPerSecond) return;
        sinceTap_ = 0.f;
        tap(hand, v);
    }

private:
    FRE wantedFinisher(const BattleView& v) const {
        return v.lifeShare() < settings_.healBelow ? FRE::MaxUpHp : FRE::MaxAtk;
    }

    void tap(BattleHand& hand, const BattleView& v) {
        if (v.lifeShare() < settings_.potionBelow && v.potions[0] > 0 && sincePotion_ >= 1.f) {
            sincePotion_ = 0.f;
            hand.potion(1);
        } else if (v.lifeShare() < settings_.healBelow) {
            hand.life();
        } else if (v.helperFighting) {
            hand.tapHelper();
        } else if (!v.finisherArmed && !v.dragonResting) {
            hand.energy();
        }
    }

    PolicySettings settings_;
    float sinceAttack_ = 1e9f, sinceTap_ = 0.f, sincePotion_ = 1e9f;
};

// Presses anything at random: the battle's buttons and keys, and touches anywhere on the screen,
// drawn from a stream of its own.
class RandomPolicy final : public Policy {
public:
    RandomPolicy(const PolicySettings& s, std::uint32_t seed) : settings_(s), draws_(seed ^ 0x9e3779b9u) {}

    void act(BattleHand& hand, float dt) override {
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        if (unit(draws_) >= settings_.randomPressesPerSecond * dt) return;
        static constexpr std::array<Key, 11> kKeys = {Key::Back, Key::Escape, Key::Enter, Key::Space, Key::J, Key::K,
                                                      Key::L,    Key::P,      Key::M,     Key::Num1,  Key::Num3};
        switch (std::uniform_int_distribution<int>(0, 12)(draws_)) {
        case 0: hand.attack(); break;
        case 1: hand.life(); break;
        case 2: hand.energy(); break;
        case 3: hand.potion(std::uniform_int_distribution<int>(1, 4)(draws_)); break;
        case 4: hand.tapHelper(); break;
        case 5: hand.holdChest(true); break;
        case 6: hand.holdChest(false); break;
        case 7: hand.continueAfterChest(); break;
        case 8:
            held_ = {unit(draws_) * 1920.f, unit(draws_) * 1080.f};
            hand.pointerDown(held_);
            break;
        case 9: hand.pointerUp(held_); break;
        case 10: hand.pointerUp({unit(draws_) * 1920.f, unit(draws_) * 1080.f}); break;
        case 11: hand.key(kKeys[std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(draws_)]); break;
        default:
            // A hold of the chest kept on, as a player resting a finger on it.
            hand.holdChest(true);
            break;
        }
    }

private:
    PolicySettings settings_;
    std::mt19937 draws_;
    Vec2 held_{};
};

} // namespace

bool isPolicyName(std::string_view name) {
    return name == "idle" || name == "masher" || name == "steady" || name == "random";
}

std::unique_ptr<Policy> makePolicy(std::string_view name, const PolicySettings& settings, std::uint32_t runSeed) {
    if (name == "idle") return std::make_unique<IdlePolicy>();
    if (name == "masher") return std::make_unique<MasherPolicy>();
    if (name == "steady") return std::make_unique<SteadyPolicy>(settings);
    if (name == "random") return std::make_unique<RandomPolicy>(settings, runSeed);
    return nullptr;
}

} // namespace orvo::sim
