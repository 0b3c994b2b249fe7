#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace orvo {

class GameObject;

// A new player's hint over the three battle buttons. Each part (attack with "hold to keep
// attacking", life, energy) stays until the first press of its own button; the presses are
// remembered for the player, so a part once pressed never shows again. While any of the panels
// it steps aside for (the chest, the finisher's bar, the end panel) is shown, it is hidden.
class FirstBattleHint : public Component {
public:
    // Which parts the player has pressed: the sum of their bits, 0 … 7.
    static constexpr const char* kPressedKey = "orvo.battle.buttonHints";
    static constexpr std::int32_t kAttackBit = 1;
    static constexpr std::int32_t kLifeBit = 2;
    static constexpr std::int32_t kEnergyBit = 4;
    static constexpr std::int32_t kAllBits = kAttackBit | kLifeBit | kEnergyBit;

    GameObject* attackHint = nullptr;
    GameObject* lifeHint = nullptr;
    GameObject* energyHint = nullptr;
    std::vector<GameObject*> stepAsideFor;

    void describe(Fields& f) override;

    // Bound beside the buttons' own events.
    void attackPressed();
    void lifePressed();
    void energyPressed();

protected:
    void start() override;
    void update() override;

private:
    void pressed(std::int32_t bit);
    bool somethingInTheWay() const;
    void showParts();

    std::int32_t pressed_ = kAllBits;
    bool aside_ = false;
};

} // namespace orvo
