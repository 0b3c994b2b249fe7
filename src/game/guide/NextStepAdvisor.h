#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/equipment/EquipmentInstance.h"
#include "game/persistence/IoController_WearedEquipment.h"

namespace orvo {

// The next useful thing a player can do between fights, in the order it is suggested.
enum class NextStep : std::int32_t {
    wearItems = 0,         // an owned, unworn item is better for its slot than what the slot holds
    spendSkillPoints = 1,  // unspent skill points wait in the learning scene
    forgeMagic = 2,        // magic points wait at the forging plate
    keepFighting = 3,      // nothing waits: better items come from the chests
};

struct NextStepAdvice {
    NextStep step = NextStep::keepFighting;
    // The skill points or magic points waiting; the number of better items for wearItems.
    std::int32_t count = 0;
    // The line the player reads.
    std::string text;
};

// Says what to do next from the player's own saved state: the inventory, the worn slots, the
// unspent skill points and the magic points, each read at the call through the store's own
// operations (the live equipment catalog must exist for the items to count).
//
// "Better for a slot" weighs an item's bonuses into one worth and compares it with the worn
// item's worth (an empty slot is worth 0), so a strictly higher worth is better:
//   - each point of attack, extra attack, defence, extra defence, critical chance, miss rate
//     and life regeneration counts 1;
//   - maximum life counts 1 per 10, maximum energy 1 per 5, attack speed 1 per 10;
//   - each skill point an item gives counts 2.
// Negative bonuses subtract the same way, so a cursed item can be worth less than nothing.
class NextStepAdvisor {
public:
    static constexpr const char* kWearText = "New items to wear: EQUIPMENT";
    static constexpr const char* kForgeText = "Magic to forge: EQUIPMENT";
    static constexpr const char* kKeepFightingText = "Bosses fall faster with better items: keep fighting";

    // The first step that applies, in the order of NextStep, read from the store now.
    static NextStepAdvice advise();

    // The owned items not worn whose worth beats their slot's worn item, in inventory order; none
    // without a live catalog.
    static std::vector<EquipmentsID> betterUnwornItems();
    static std::vector<EquipmentsID> betterUnwornItems(const std::vector<EquipmentsID>& owned,
                                                       const WornEquipmentMap& worn);

    // The weighted sum of the item's bonuses described above.
    static float worth(const EquipmentInstance& item);
    // True when the item is not the one worn in its slot and is worth more than it.
    static bool isBetterForItsSlot(const EquipmentInstance& item, const WornEquipmentMap& worn);

    // "N skill points to spend: LEARN" ("1 skill point ..." for one).
    static std::string skillPointsText(std::int32_t unspent);
};

} // namespace orvo
